#!/usr/bin/env bash
# Builds everything with ThreadSanitizer into ./build-tsan (or $PEXIS_BUILD_DIR) and runs the
# tests where threads meet: the built module's editor opened and closed while an audio thread
# renders and automates, the module's editor clicked while the host restores states from a
# thread of its own, and the editor's, controls' and processor's thread tests. Any report fails
# the test that caused it; scripts/tsan-suppressions.txt names what plug-in code cannot order.
# Extra arguments go to ctest, e.g. -R UiWindowHostedEditor.
# The build is slow; keep to a few jobs on a shared machine (PEXIS_JOBS, default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build_dir="${PEXIS_BUILD_DIR:-build-tsan}"
jobs="${PEXIS_JOBS:-3}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPEXIS_TSAN=ON -DPEXIS_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" -j "$jobs"

# halt_on_error=0: every report of a run is printed; the non-zero exit code still fails the test.
export TSAN_OPTIONS="${TSAN_OPTIONS:-second_deadlock_stack=1 history_size=4} suppressions=$PWD/scripts/tsan-suppressions.txt"
if [ "$#" -eq 0 ]; then
    set -- -R 'UiWindowHostedEditor|UiWindowHostGestures.GesturesStayBalancedWhileTheHostRestores|Thread'
fi
xvfb-run -a --server-args="-screen 0 1920x1080x24" \
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure "$@"
