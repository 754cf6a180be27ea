#!/usr/bin/env bash
# fuzz/make-large-inputs.sh <folder> <packer>: writes, for each fuzz target, inputs just under 16 MB of
# the kinds that grow a parser's memory or time with their size: nesting, very many elements,
# one endless text, a compressed bomb, an archive of many entries. scripts/fuzz.sh runs every
# target once over its folder under the same memory limits as the fuzzing runs.
set -euo pipefail
out="$1"
packer="$2"
size=$((16 * 1024 * 1024 - 4096))

fill() { # fill <unit> <bytes>: the unit repeated to the given length (yes ends on a closed pipe)
  yes "$1" | tr -d '\n' | head -c "$2" || true
}

plist_of() { # plist_of <repeated entry>
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict>'
  fill "$1" $((size - 200))
  printf '</dict></plist>\n'
}

mkdir -p "$out"/{fuzz_safe_xml,fuzz_preset_file,fuzz_pack_info,fuzz_host_state,fuzz_settings_file,fuzz_factory_archive}

for t in fuzz_safe_xml fuzz_preset_file fuzz_pack_info; do
  fill '<a>' "$size" > "$out/$t/nested"
  plist_of '<key>AmpAttack</key><real>1</real>' > "$out/$t/many-keys"
  plist_of '<key>Categories</key><array><string>bass</string></array>' > "$out/$t/many-categories"
  { printf '<plist><dict><key>PackName</key><string>'; fill 'x' $((size - 100)); printf '</string></dict></plist>'; } > "$out/$t/long-string"
done

# Host states: the framework's block header ("VC2!", then the text's length), then the text.
state() { # state <file> <text file>
  { printf 'VC2!'; printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' \
      $(( $(stat -c %s "$2") & 255 )) $(( ($(stat -c %s "$2") >> 8) & 255 )) \
      $(( ($(stat -c %s "$2") >> 16) & 255 )) $(( ($(stat -c %s "$2") >> 24) & 255 )))"; cat "$2"; } > "$1"
}
tmp="$out/text"
{ printf '<Parameters PresetName="x">'; fill '<PARAM id="AmpAttack" value="1"/>' $((size - 100)); printf '</Parameters>'; } > "$tmp"
state "$out/fuzz_host_state/many-params" "$tmp"
{ printf '<Parameters PresetName="'; fill 'x' $((size - 100)); printf '"/>'; } > "$tmp"
state "$out/fuzz_host_state/long-name" "$tmp"
fill '<a>' "$size" > "$tmp"
state "$out/fuzz_host_state/nested" "$tmp"
rm "$tmp"

# Settings files: an oversized binary one, and a compressed one whose content never ends.
{ printf 'PROP'; fill 'a' $((size - 4)); } > "$out/fuzz_settings_file/oversized"
# gzip's body is the raw deflate stream that follows the zlib header the framework expects.
{ printf 'CPRP\x78\xda'; fill 'a' $((1024 * 1024 * 1024)) | gzip -c -9 | tail -c +11; } > "$out/fuzz_settings_file/bomb"

# Typed values: none. The value editor's text field is the framework's, and a field holding a
# 16 MB paste takes more than 256 MB on its own before the number is read.

# A factory archive packed by the product's own packer: one pack of two thousand presets, and a
# preset that inflates to 64 MB.
packs="$out/packs"
mkdir -p "$packs/Large"
cp "resources/presets/BANK A/packInfo.plist" "resources/presets/BANK A/packImage.png" "$packs/Large/"
for i in $(seq 1 2000); do cp "resources/presets/BANK A/Acid Line.pexset" "$packs/Large/Preset $i.pexset"; done
fill ' ' $((64 * 1024 * 1024)) > "$packs/Large/Huge.pexset"
"$packer" "$packs" "$out/fuzz_factory_archive/many-presets"
rm -rf "$packs"
