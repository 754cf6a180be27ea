#!/usr/bin/env bash
# Configures and builds everything (plug-in, tests, tools, benchmarks) into ./build.
# Extra arguments go to CMake's configure step, e.g. -DPEXIS_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${PEXIS_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${PEXIS_BUILD_TYPE:-Release}" "$@"
cmake --build "$build_dir"
