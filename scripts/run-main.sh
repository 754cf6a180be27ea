#!/usr/bin/env bash
# The main job: set up the machine, build the VST3, install it to ~/.vst3 and render the default
# preset playing a short phrase through the built module to out/bass-sequence.wav.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
build_dir="${PEXIS_BUILD_DIR:-build}"
bundle="$build_dir/Pexis_artefacts/Release/VST3/VORNAK Pexis.vst3"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/VORNAK Pexis.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/VORNAK Pexis.vst3"

mkdir -p out
"$build_dir/tools/pexis_render" --plugin "$bundle" --out out/bass-sequence.wav
