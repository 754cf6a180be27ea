#!/usr/bin/env bash
# Formats the project's C++ with the checked-in .clang-format, or with --check fails (listing the
# files) when any file differs from what the formatter writes. CI runs the check.
#
#   bash scripts/format.sh            rewrite every file in place
#   bash scripts/format.sh --check    change nothing; exit 1 if a file is not formatted
set -euo pipefail
cd "$(dirname "$0")/.."

# One formatter version: another version lays out some constructs differently, and the check
# would then fail on code nobody touched.
bash scripts/install-packages.sh clang-format-16
formatter=clang-format-16

# Not the files a generator writes: the next run of the generator would undo the layout.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' ':!:resources/**' ':!:presets/UnicodeCaseTables.h')

if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for f in "${files[@]}"; do
    "$formatter" --style=file "$f" | cmp -s - "$f" || unformatted+=("$f")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "Not formatted (run bash scripts/format.sh):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files formatted"
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 "$formatter" --style=file -i
fi
