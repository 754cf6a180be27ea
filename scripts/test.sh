#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
# Tests that open windows run inside a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh "$@"
build_dir="${PEXIS_BUILD_DIR:-build}"
xvfb-run -a --server-args="-screen 0 1920x1080x24" \
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
