#pragma once

// Hot block loops may also get 16- and 8-wide builds chosen at load time on processors that have
// them: the same operations in the same order, so the same results. The 16-wide target brings
// fused multiply-adds with it, which would round once where the plain build rounds twice; the
// library is therefore compiled with contraction off (CMakeLists.txt). Not under
// ThreadSanitizer: its instrumented load-time chooser runs before the sanitizer's runtime is up
// and crashes.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_THREAD__)
 #define PEXIS_WIDE_CLONES __attribute__ ((target_clones ("avx512f", "avx2", "default")))
#else
 #define PEXIS_WIDE_CLONES
#endif
