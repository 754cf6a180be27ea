#!/usr/bin/env bash
# Instructions per processed block of the engine benchmark's scenarios, counted by callgrind, for
# one or more pexis_bench binaries side by side (each after the first against the first). Counts
# are exact and do not move with the machine's load, so a few per cent between two builds can be
# told apart here where wall-clock times on a shared machine cannot.
#
#   bash scripts/bench-instructions.sh [options] BENCH [BENCH ...]
#     -s SECONDS   audio each scenario measures, after its own warm-up (default 2)
#     -f REGEX     scenarios to count (grep -E on names such as scenario2BassSequence/64/manual_time;
#                  default: every scenario but the spike stories, which render whole stories many times)
#     -j JOBS      valgrind runs at once (default 2)
#     -o DIR       keep the runs there (default: a temporary folder, removed at the end); a run
#                  already there for the same binary (by its checksum) and scenario is taken as it
#                  is. callgrind_annotate DIR/<checksum>-<scenario>.out gives the profile per function.
#
# Only the measured blocks count: the benchmark sends every measured block through one out-of-line
# call (measuredBlock) and callgrind collects only inside it. PEXIS_BENCH_BLOCKS fixes how many
# blocks a scenario measures, so every binary counts the same blocks of each story. A binary
# without that call counts nothing here ("n/a"). Under valgrind the vector code runs its AVX2 build
# (valgrind has no AVX-512), the same for every binary.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

usage() { sed -n '2,22p' "$0"; exit 2; }
seconds=2
filter='^scenario'
exclude='Spikes'
jobs=2
keep=""
while getopts "s:f:j:o:" opt; do
  case "$opt" in
    s) seconds="$OPTARG" ;;
    f) filter="$OPTARG"; exclude='^$' ;;
    j) jobs="$OPTARG" ;;
    o) keep="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || usage
command -v valgrind > /dev/null || { echo "valgrind is not installed" >&2; exit 1; }
benches=()
keys=()
for b in "$@"; do
  [ -x "$b" ] || { echo "not an executable: $b" >&2; exit 1; }
  benches+=("$(cd "$(dirname "$b")" && pwd)/$(basename "$b")")
  keys+=("$(sha1sum "$b" | cut -c1-12)")
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="${keep:-$work}"
mkdir -p "$out"

# The shim, built afresh so that a new machine needs nothing but a compiler.
"${CXX:-c++}" -O2 -shared -fPIC -o "$work/libtimershim.so" "$here/valgrind-timer-shim.cpp"

mapfile -t names < <("${benches[-1]}" --benchmark_list_tests | grep -E "$filter" | grep -Ev "$exclude")
[ ${#names[@]} -gt 0 ] || { echo "no scenario matches $filter" >&2; exit 1; }

# One valgrind run: key, binary, scenario name. Writes <key>-<s>s-<name>.{json,log,out}.
run_one() {
  local key="$1" bench="$2" name="$3"
  local file="$out/$key-${seconds}s-${name//\//_}"
  [ -s "$file.json" ] && grep -q "Collected" "$file.log" 2> /dev/null && return 0
  local block
  block="$(echo "$name" | cut -d/ -f2)"
  # The bend scenario's argument is the bends' spacing; its blocks are always 512 frames. (With
  # the blocks fixed the library names the run .../<argument>/iterations:<blocks>/manual_time.)
  case "$name" in scenarioChordUnderBend/*) block=512 ;; esac
  local blocks=$(((seconds * 48000 + block - 1) / block))
  LD_PRELOAD="$work/libtimershim.so" PEXIS_BENCH_BLOCKS="$blocks" valgrind --tool=callgrind \
    --collect-atstart=no --toggle-collect='*measuredBlock*' --callgrind-out-file="$file.out" \
    "$bench" --benchmark_filter="^${name%/manual_time}/" --benchmark_format=json \
    > "$file.json" 2> "$file.log" && [ -s "$file.json" ] \
    || { echo "valgrind run failed: $bench $name (see $file.log)" >&2; rm -f "$file.json"; return 1; }
}
export -f run_one
export seconds out work

for name in "${names[@]}"; do
  for i in "${!benches[@]}"; do
    echo "${keys[$i]} ${benches[$i]} $name"
  done
done | xargs -P "$jobs" -n 3 bash -c 'run_one "$@"' run_one

python3 - "$out" "$seconds" "${#benches[@]}" "${keys[@]}" "${names[@]}" << 'PY'
import json, re, sys
out, seconds, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
keys, names = sys.argv[4:4 + count], sys.argv[4 + count:]

def per_block(key, name):
    file = f"{out}/{key}-{seconds}s-{name.replace('/', '_')}"
    collected = re.search(r"Collected\s*:\s*(\d+)", open(file + ".log").read())
    bench = json.load(open(file + ".json"))["benchmarks"][0]
    blocks = bench.get("measuredBlocks", bench["iterations"])
    instructions = int(collected.group(1)) if collected else 0
    return instructions / blocks if instructions > 0 and blocks > 0 else None

letters = "ABCDEFGH"
print("binaries: " + ", ".join(f"{letters[i]} = {k}" for i, k in enumerate(sys.argv[4:4 + count])))
head = f"{'scenario':30s} {'arg':>4s}" + "".join(f" {'instr/block ' + letters[i]:>15s}" for i in range(count))
print(head + "".join(f" {letters[i] + '/A':>7s}" for i in range(1, count)))
for name in names:
    parts = name.split("/")
    row = [per_block(k, name) for k in keys]
    line = f"{parts[0]:30s} {parts[1]:>4s}" + "".join(f" {v:15.0f}" if v else f" {'n/a':>15s}" for v in row)
    line += "".join(f" {row[i] / row[0]:7.3f}" if row[i] and row[0] else f" {'n/a':>7s}" for i in range(1, count))
    print(line)
PY
