# Cross build of the Windows module (64-bit) with Debian's MinGW-w64 toolchain, POSIX thread model
# (std::thread and std::mutex need it). scripts/build-windows.sh passes the prefix that holds the
# libraries it built for Windows as PEXIS_WINDOWS_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PEXIS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PEXIS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PEXIS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PEXIS_MINGW_TRIPLE}-windres)

# Libraries and headers come from the toolchain's own tree and from the prefix the script built;
# programs (juceaide, the host-built preset packer) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${PEXIS_MINGW_TRIPLE} ${PEXIS_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Win64 guarantees a 16-byte aligned stack, and GCC does not realign it for the 32- and 64-byte
# spills of AVX2 and AVX-512 code, so aligned moves to those slots would fault. The assembler
# writes every vector move as its unaligned form, which costs nothing on aligned data.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# The C and C++ runtimes are linked in, so the module and the programs need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
