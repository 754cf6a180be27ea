#!/usr/bin/env bash
# Builds the 64-bit Windows module (VST3 bundle), pexis_render.exe and the Windows test executable
# with MinGW-w64 into ./build-windows (PEXIS_WINDOWS_BUILD_DIR), on a fresh Debian machine:
#   1. installs the toolchain, Wine and the build's own packages (scripts/setup.sh);
#   2. fetches the sources of Highway and the codecs the framework uses (zlib, libpng, libjpeg,
#      FLAC, Ogg, Vorbis) from the Debian mirror the machine already uses, and builds them as
#      static libraries for Windows into build-windows/prefix;
#   3. builds the preset packer for the build machine (it runs during the build), in the Linux
#      build ./build (PEXIS_BUILD_DIR) when that is configured;
#   4. configures the project with cmake/mingw-w64-x86_64.cmake and builds it.
# scripts/check-windows.sh runs the results under Wine. Parallel jobs: PEXIS_JOBS (default: all cores).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root="$(pwd)"
out="$root/${PEXIS_WINDOWS_BUILD_DIR:-build-windows}"
jobs="${PEXIS_JOBS:-$(nproc)}"
triple=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
prefix="$out/prefix"
sources="$out/sources"
started=$SECONDS

bash scripts/setup.sh
bash scripts/install-packages.sh g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 dpkg-dev

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# Source packages: a deb-src entry beside every Debian entry of this release, same mirror.
codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
src_list=/etc/apt/sources.list.d/pexis-deb-src.sources
if ! apt-get source --print-uris highway >/dev/null 2>&1; then
  entries=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    entries+="$(awk -v release="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
      $0 ~ /(^|\n)Types:[^\n]*deb/ && $0 ~ ("Suites:[^\n]*" release) && $0 ~ /debian/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f")"$'\n\n'
  done
  if [ -f /etc/apt/sources.list ]; then
    while read -r line; do
      entries+="$(echo "$line" | awk -v release="$codename" '$1 == "deb" && $0 ~ release && $0 ~ /debian/ {
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3;
        for (i = 4; i <= NF; i++) printf " %s", $i; printf "\n\n" }')"$'\n'
    done < <(grep -E '^deb\s+http' /etc/apt/sources.list | grep -v '\[')
  fi
  if ! grep -q 'Types: deb-src' <<<"$entries"; then
    echo "No Debian entry for $codename found in the apt sources; add a deb-src line by hand." >&2
    exit 1
  fi
  printf '%s\n' "$entries" | $sudo_cmd tee "$src_list" >/dev/null
  $sudo_cmd apt-get update -qq
fi

mkdir -p "$sources" "$prefix"

# Unpacks a source package once; prints its folder.
fetch() {
  local package="$1"
  local folder
  folder="$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n 1)"
  if [ -z "$folder" ]; then
    # The release's own version when the mirror no longer holds an update's sources.
    (cd "$sources" && { apt-get source -qq --only-source "$package" \
                        || apt-get source -qq --only-source "$package/$codename"; } >&2)
    folder="$(find "$sources" -maxdepth 1 -mindepth 1 -type d -name "$2-*" | head -n 1)"
  fi
  [ -n "$folder" ] || { echo "Could not fetch the sources of $package" >&2; return 1; }
  echo "$folder"
}

# Configures, builds and installs one CMake source package into the prefix, once: the target
# named (all, or the one library whose install rules are the only ones), then CMake arguments.
build_cmake_package() {
  local name="$1" package="$2" folder_prefix="$3" target="$4"
  shift 4
  [ -f "$prefix/.built-$name" ] && return 0
  local src
  src="$(fetch "$package" "$folder_prefix")"
  cmake -S "$src" -B "$out/deps/$name" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPEXIS_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$out/deps/$name" -j "$jobs" --target "$target" >/dev/null
  cmake --install "$out/deps/$name" >/dev/null
  touch "$prefix/.built-$name"
  echo "Built $name for Windows ($((SECONDS - started)) s)"
}

# zlib is one folder of C files (Debian's sources carry no Windows makefile): built as they are.
if [ ! -f "$prefix/.built-zlib" ]; then
  src="$(fetch zlib zlib)"
  mkdir -p "$out/deps/zlib" "$prefix/include" "$prefix/lib"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
           trees uncompr zutil; do
    "$triple-gcc-posix" -O2 -c "$src/$c.c" -o "$out/deps/zlib/$c.o"
  done
  rm -f "$prefix/lib/libz.a"
  "$triple-ar" rcs "$prefix/lib/libz.a" "$out/deps/zlib"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$src/zlib.h")
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
  touch "$prefix/.built-zlib"
  echo "Built zlib for Windows ($((SECONDS - started)) s)"
fi

build_cmake_package libpng libpng1.6 libpng1.6 all -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
build_cmake_package libjpeg libjpeg-turbo libjpeg-turbo all -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# The framework's JPEG reader reads the library's internal declarations too (Debian installs them),
# and includes the library inside a namespace of its own after windows.h, naming `boolean` in that
# namespace: the library's header declares it even where windows.h already has (the same type).
cp "$(fetch libjpeg-turbo libjpeg-turbo)/jpegint.h" "$prefix/include/"
sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* declared in every namespace that includes this header */|' "$prefix/include/jconfig.h"
build_cmake_package ogg libogg libogg all -DINSTALL_DOCS=OFF
build_cmake_package vorbis libvorbis libvorbis all
# Only the library: its tools' shared code and its benchmark are built by default but not installed.
build_cmake_package flac flac flac FLAC -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
  -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF
build_cmake_package highway highway highway all -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF \
  -DHWY_ENABLE_CONTRIB=OFF -DHWY_ENABLE_INSTALL=ON -DHWY_WARNINGS_ARE_ERRORS=OFF

echo "Libraries for Windows ready after $((SECONDS - started)) s"

# The preset packer runs during the build, so it is built for this machine: the Linux build's own
# when there is one (CI has just built it), brought up to date, else a tree of its own here.
linux_build="$root/${PEXIS_BUILD_DIR:-build}"
if [ -f "$linux_build/build.ninja" ]; then
  host_build="$linux_build"
else
  host_build="$out/host"
  cmake -S . -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPEXIS_BUILD_TESTS=OFF -DPEXIS_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$host_build" -j "$jobs" --target pexis_pack_factory_archive >/dev/null

# The framework's code generator (juceaide) and the packer come from the build machine; every
# library from the prefix.
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" PKG_CONFIG_PATH="" \
cmake -S . -B "$out/pexis" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPEXIS_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DJUCE_DIR="$(dirname "$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$')")" \
  -DPEXIS_HOST_PACKER="$host_build/tools/make-factory-archive/pexis_pack_factory_archive" \
  -DPEXIS_BUILD_BENCHMARKS=OFF
cmake --build "$out/pexis" -j "$jobs"

echo "Windows build done in $((SECONDS - started)) s: $out/pexis"
