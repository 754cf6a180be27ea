#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang, libFuzzer, ASan and UBSan into ./build-fuzz (or
# $PEXIS_FUZZ_BUILD_DIR) and runs each one on its committed corpus: a smoke run of
# $PEXIS_FUZZ_SECONDS seconds (default 60) per target, one target at a time. Any crash, leak,
# hang over a second, sanitizer report or allocation past 256 MB stops the script with the
# failing input saved in the build folder (crash-*, leak-*, timeout-*, oom-*). Then each target
# reads, once, inputs just under 16 MB (fuzz/make-large-inputs.sh) under the same memory limits.
#
#   bash scripts/fuzz.sh                        every target for 60 s
#   PEXIS_FUZZ_SECONDS=1800 bash scripts/fuzz.sh fuzz_preset_file -runs=10000000
#
# Arguments: target names to run (default all), then libFuzzer options for every run.
# New inputs a run finds land in <build>/corpus-new/<target>; the committed corpora are only read.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(clang-16 libclang-rt-16-dev)
bash scripts/install-packages.sh "${packages[@]}"

build_dir="${PEXIS_FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${PEXIS_JOBS:-3}"
seconds="${PEXIS_FUZZ_SECONDS:-60}"

# Only the library and the targets: no plug-in module, tests, tools or benchmarks.
CC=clang-16 CXX=clang++-16 cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPEXIS_BUILD_FUZZERS=ON -DPEXIS_BUILD_TESTS=OFF -DPEXIS_BUILD_BENCHMARKS=OFF
cmake --build "$build_dir" --target pexis_fuzzers -j "$jobs"

all_targets=(fuzz_safe_xml fuzz_host_state fuzz_preset_file fuzz_pack_info fuzz_factory_archive
             fuzz_settings_file fuzz_value_editor_number)
targets=()
while [ "$#" -gt 0 ] && [[ "$1" != -* ]]; do targets+=("$1"); shift; done
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

# Longest input each target is given: a preset is about 10 kB, an archive of one pack about 30 kB.
declare -A max_len=(
  [fuzz_safe_xml]=16384 [fuzz_host_state]=16384 [fuzz_preset_file]=32768 [fuzz_pack_info]=4096
  [fuzz_factory_archive]=65536 [fuzz_settings_file]=8192 [fuzz_value_editor_number]=256)

# A smaller quarantine keeps the sanitizer's own memory out of the 256 MB a host would allow.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

for target in "${targets[@]}"; do
  new_inputs="$build_dir/corpus-new/$target"
  mkdir -p "$new_inputs"
  echo "== $target: ${seconds} s"
  (cd "$build_dir" && "fuzz/$target" \
      -dict="$OLDPWD/fuzz/dictionaries/$target.dict" -max_len="${max_len[$target]}" \
      -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 -malloc_limit_mb=256 \
      -print_final_stats=1 "$@" "corpus-new/$target" "$OLDPWD/fuzz/corpus/$target")
done

# Inputs just under 16 MB, each run once under the same memory limits: what a host or a
# download may hand a parser is not bounded by the lengths the fuzzer tries.
large="$(realpath -m "$build_dir")/large-inputs"
if [ ! -d "$large" ]; then
  rm -rf "$large.partial"
  bash fuzz/make-large-inputs.sh "$large.partial" "$build_dir/tools/make-factory-archive/pexis_pack_factory_archive"
  mv "$large.partial" "$large"
fi
for target in "${targets[@]}"; do
  [ -d "$large/$target" ] || continue
  echo "== $target: inputs up to 16 MB"
  (cd "$build_dir" && "fuzz/$target" -timeout=60 -rss_limit_mb=256 -malloc_limit_mb=256 "$large/$target"/*)
done
