#!/usr/bin/env bash
# Builds the parsers' fuzz targets with clang, libFuzzer, ASan and UBSan into ./build-fuzz (or
# $PEXIS_FUZZ_BUILD_DIR) and runs each one on its committed corpus: a smoke run of
# $PEXIS_FUZZ_SECONDS seconds (default 60) per target, as many targets at a time as there are
# cores. Any crash, leak, hang over a second, sanitizer report, single allocation of 256 MB or
# more, or a process past 320 MB fails the script once the running targets are done, with the
# failing input's path printed last (saved under <build>/artifacts/<target>/ as
# crash-*, leak-*, timeout-* or oom-*). Then each target reads, once, inputs just under 16 MB
# (fuzz/make-large-inputs.sh) under the same memory limits. CI (.ci/run) runs it after the suite.
#
#   bash scripts/fuzz.sh                        every target for 60 s
#   PEXIS_FUZZ_SECONDS=1800 bash scripts/fuzz.sh fuzz_preset_file -runs=10000000
#
# Arguments: target names to run (default all), then libFuzzer options for every run.
# New inputs a run finds land in <build>/corpus-new/<target>; the committed corpora are only read.
# PEXIS_JOBS (default 3) sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the product's own build needs (a fresh machine has none of it), then the fuzzing compiler.
bash scripts/setup.sh
packages=(clang-16 libclang-rt-16-dev llvm-16)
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

# Reports name functions and lines only with the symbolizer of the same clang, named outright:
# the sanitizers do not find it by themselves.
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-16/bin/llvm-symbolizer}"
# Memory limits. A single allocation of 256 MB is damage whatever the input. The whole process is
# allowed 320 MB: under the sanitizers a processor with its factory library listed already holds
# about 200 MB before any input (its shadow memory, and the quarantine filling with what the
# library walk parsed and freed; without them the walk adds about 12 MB), which leaves an input
# the 110 MB or so of room it had when the library was small.
rss_limit=(-rss_limit_mb=320 -malloc_limit_mb=256)
# With an RSS limit, libFuzzer empties the allocator's caches and quarantine every second once
# the process passes half of it, which a processor does from its start: every second the freed
# memory went back to the system and each later allocation faulted its pages in again, a third
# of a run's time. The limits above still stop a run that grows.
purge=(-purge_allocator_interval=-1)
# A smaller quarantine keeps the sanitizer's own memory out of the limit. Freed memory stays
# with the allocator instead of going back to the system every few seconds: on a busy machine
# one such return (the system's page-table work for all of it) took over a second inside
# whichever input was running, and failed it as a hang.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1:allocator_release_to_os_interval_ms=-1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

root="$(pwd)"
build="$(realpath "$build_dir")"

# The targets run side by side, as many at a time as there are cores (each still for its own
# $seconds on its own corpus, on a core of its own). fuzz_one <target> <libFuzzer arguments...>
# keeps what libFuzzer prints in <build>/artifacts/<target>.log and its exit status beside it.
fuzz_one() {
  local target="$1" artifacts="$build/artifacts/$1" status=0
  shift
  (cd "$build" && "fuzz/$target" -artifact_prefix="$artifacts/" "$@" >"$artifacts.log" 2>&1) || status=$?
  echo "$status" >"$artifacts.status"
}
parallel="$(nproc)"
[ "$parallel" -gt ${#targets[@]} ] && parallel=${#targets[@]}
trap 'pids="$(jobs -pr)"; [ -z "$pids" ] || kill $pids 2>/dev/null' INT TERM
echo "== ${#targets[@]} targets, ${seconds} s each, $parallel at a time"
for target in "${targets[@]}"; do
  while [ "$(jobs -pr | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  rm -rf "$build/artifacts/$target" "$build/artifacts/$target.status"
  mkdir -p "$build/artifacts/$target" "$build/corpus-new/$target"
  fuzz_one "$target" -dict="$root/fuzz/dictionaries/$target.dict" -max_len="${max_len[$target]}" \
      -max_total_time="$seconds" -timeout=1 "${rss_limit[@]}" "${purge[@]}" \
      -print_final_stats=1 "$@" "$build/corpus-new/$target" "$root/fuzz/corpus/$target" &
done
wait

summary=()
failed=()
for target in "${targets[@]}"; do
  log="$build/artifacts/$target.log"
  echo "== $target: ${seconds} s"
  cat "$log"
  [ "$(cat "$build/artifacts/$target.status" 2>/dev/null)" = 0 ] || failed+=("$target")
  # libFuzzer's last status line carries the edges covered; its final statistics the
  # executions and their rate (over the whole run, start included).
  edges=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2 || true)
  executions=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  rate=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  summary+=("$(printf '%-26s %12s %10s %8s' "$target" "${executions:-?}" "${rate:-?}" "${edges:-?}")")
done

echo "== fuzzing runs"
printf '%-26s %12s %10s %8s\n' target executions 'exec/s' edges
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "FAILED: $target; the input that failed it:" >&2
    find "$build/artifacts/$target" -type f -printf '  %p\n' >&2
  done
  exit 1
fi

# Inputs just under 16 MB, each run once under the same memory limits: what a host or a
# download may hand a parser is not bounded by the lengths the fuzzer tries.
large="$build/large-inputs"
if [ ! -d "$large" ]; then
  rm -rf "$large.partial"
  bash fuzz/make-large-inputs.sh "$large.partial" "$build/tools/make-factory-archive/pexis_pack_factory_archive"
  mv "$large.partial" "$large"
fi
for target in "${targets[@]}"; do
  [ -d "$large/$target" ] || continue
  echo "== $target: inputs up to 16 MB"
  for input in "$large/$target"/*; do
    if ! (cd "$build" && "fuzz/$target" -timeout=60 "${rss_limit[@]}" "$input"); then
      echo "FAILED: $target; the input that failed it:" >&2
      echo "  $input" >&2
      exit 1
    fi
  done
done
