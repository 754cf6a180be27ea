#!/usr/bin/env bash
# Checks that resources/presets holds exactly what the factory preset writer
# (tools/make-factory-archive) writes: the writer runs on a copy of the folder, and any file it
# changes, adds or leaves out fails the check. Uses the build in ./build (or $PEXIS_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${PEXIS_BUILD_DIR:-build}"
jobs="${PEXIS_JOBS:-$(nproc)}"
cmake --build "$build_dir" --target pexis_make_factory_archive -j "$jobs"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -a resources/presets "$scratch/presets"
"$build_dir/tools/make-factory-archive/pexis_make_factory_archive" "$scratch/presets" > "$scratch/writer.log"

if ! diff -r -q resources/presets "$scratch/presets"; then
    echo "resources/presets differs from what tools/make-factory-archive writes (above):" \
         "run the writer on resources/presets and commit the result" >&2
    exit 1
fi
echo "factory presets: $(tail -1 "$scratch/writer.log"), as the writer writes them"
