#pragma once

// Hot block loops may also get an 8-wide build chosen at load time on processors that have it:
// the same operations in the same order (no fused multiply-adds), so the same results. Not under
// ThreadSanitizer: its instrumented load-time chooser runs before the sanitizer's runtime is up
// and crashes.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_THREAD__)
 #define PEXIS_WIDE_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
 #define PEXIS_WIDE_CLONES
#endif
