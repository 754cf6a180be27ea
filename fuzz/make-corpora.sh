#!/usr/bin/env bash
# Remakes the seed corpora under fuzz/corpus from the product's own files: the factory presets
# and pack information, the test presets, one factory archive per pack (packed by the build's
# own packer), host states and settings files written by the running product, and typed values.
# Each corpus is then minimised with libFuzzer's merge, keeping only inputs that add coverage.
# Needs the fuzz build (bash scripts/fuzz.sh, or PEXIS_FUZZ_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="$(realpath "${PEXIS_FUZZ_BUILD_DIR:-build-fuzz}")"
seeds="$build_dir/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{fuzz_safe_xml,fuzz_preset_file,fuzz_pack_info,fuzz_factory_archive,fuzz_value_editor_number}

n=0
for f in resources/presets/*/*.pexset tests/data/presets/*.pexset; do
  n=$((n + 1))
  cp "$f" "$seeds/fuzz_preset_file/preset-$n"
  cp "$f" "$seeds/fuzz_safe_xml/preset-$n"
done
n=0
for f in resources/presets/*/packInfo.plist; do
  n=$((n + 1))
  cp "$f" "$seeds/fuzz_pack_info/pack-$n"
  cp "$f" "$seeds/fuzz_safe_xml/pack-$n"
done

# One archive per pack, as the build packs them all.
n=0
for pack in resources/presets/*/; do
  n=$((n + 1))
  one="$seeds/packs-$n"
  mkdir -p "$one"
  cp -r "$pack" "$one/"
  "$build_dir/tools/make-factory-archive/pexis_pack_factory_archive" "$one" "$seeds/fuzz_factory_archive/archive-$n"
  rm -rf "$one"
done

# Host states and settings files as the running product writes them (in a HOME of their own).
cmake --build "$build_dir" --target pexis_fuzz_seeds -j "${PEXIS_JOBS:-3}"
"$build_dir/fuzz/pexis_fuzz_seeds" "$seeds"
for f in "$seeds"/fuzz_host_state/*; do
  tail -c +9 "$f" > "$seeds/fuzz_safe_xml/$(basename "$f")" # the text after the block's header
done

# The first byte picks the parameter; the rest is what the user types.
n=0
for typed in 500 0.25 -12 1e3 " 2.5 " 1e-05 abc "" nan inf 1e400 -0 . 1.5e+2; do
  n=$((n + 1))
  printf "\\x$(printf %02x $((n * 11 % 256)))%s" "$typed" > "$seeds/fuzz_value_editor_number/typed-$n"
done

for target in fuzz_safe_xml fuzz_host_state fuzz_preset_file fuzz_pack_info fuzz_factory_archive \
              fuzz_settings_file fuzz_value_editor_number; do
  rm -rf "fuzz/corpus/$target"
  mkdir -p "fuzz/corpus/$target"
  "$build_dir/fuzz/$target" -merge=1 -max_len=1048576 "fuzz/corpus/$target" "$seeds/$target" 2>&1 | tail -1
done
