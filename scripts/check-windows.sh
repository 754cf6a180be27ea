#!/usr/bin/env bash
# Runs the Windows build (scripts/build-windows.sh) under Wine, headless, in a fresh Wine prefix
# of its own under build-windows, so nothing touches the user's own Wine setup:
#   1. pexis_render.exe loading the Windows module as a host does, rendering the default phrase
#      and the chord-changes story, each compared with the Linux module's render of the same MIDI;
#   2. the Windows test executable's engine, parameter, preset and processor suites;
#   3. a user preset and a favourite written and read back (by the test executable), then found
#      from outside under the Documents and application data folders of the prefix.
# The Linux render tool comes from ./build (PEXIS_BUILD_DIR) and is built when missing.
# Any failure ends the run with a line on stderr that names the check; the exit status is not 0.
set -Eeuo pipefail
shopt -s inherit_errexit
# The failing command's first line (a here-document's text is left out).
on_error() { echo "Windows checks FAILED at line $1: ${2%%$'\n'*}" >&2; }
trap 'on_error $LINENO "$BASH_COMMAND"' ERR
fail() { echo "Windows checks FAILED: $*" >&2; exit 1; }
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh wine64 python3
root="$(pwd)"
out="$root/${PEXIS_WINDOWS_BUILD_DIR:-build-windows}"
bin="$out/pexis"
linux_build="$root/${PEXIS_BUILD_DIR:-build}"
wine=/usr/lib/wine/wine64
checks="$out/checks"
limit_db="-100"
started=$SECONDS

export WINEPREFIX="$out/wine-prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No prompt to install Wine's .NET and browser engine: nothing here uses them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix's shell folders are linked to folders of this HOME, which is ours too.
export HOME="$out/wine-home"

rm -rf "$WINEPREFIX" "$HOME" "$checks"
mkdir -p "$HOME" "$checks"
"$wine" wineboot --init || fail "Wine could not set up the prefix $WINEPREFIX"
/usr/lib/wine/wineserver -w
echo "Wine prefix ready after $((SECONDS - started)) s"

run() { "$wine" "$@"; }

echo "== Renders: Linux module against Windows module"
linux_render="$linux_build/tools/pexis_render"
if [ ! -x "$linux_render" ]; then
  [ -f "$linux_build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE="${PEXIS_BUILD_TYPE:-Release}"
  cmake --build "$linux_build" --target pexis_render
fi
python3 tools/render/make_chord_changes_midi.py "$checks/chord-changes.mid" >/dev/null
chord_args=(--midi "$checks/chord-changes.mid" --seconds 31.5 --set PolyMode=1 --set ArpeggiatorState=0
            --set MotionSeqState=0 --set Filter1State=1 --set Filter2State=1 --set DelayState=1 --set ReverbState=1)

# Float WAVs, so the comparison sees the module's own numbers. Wine reads the build machine's
# files through drive Z:.
compare() {
  local name="$1"
  shift
  "$linux_render" --out "$checks/$name-linux.wav" --bits 32 "$@" >"$checks/$name-linux.log"
  local windows_args=()
  for a in "$@"; do
    if [[ "$a" == /* ]]; then windows_args+=("Z:$a"); else windows_args+=("$a"); fi
  done
  run "$bin/tools/pexis_render.exe" --out "Z:$checks/$name-windows.wav" --bits 32 "${windows_args[@]}" \
    --compare "Z:$checks/$name-linux.wav" | tr -d '\r' >"$checks/$name-windows.log" ||
    { cat "$checks/$name-windows.log"; fail "pexis_render.exe could not render $name under Wine"; }
  cat "$checks/$name-windows.log"
  python3 - "$checks/$name-linux.wav" "$checks/$name-windows.wav" "$name" "$limit_db" <<'EOF'
import math, struct, sys

def samples(path):
    data = open(path, "rb").read()
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, pos + 8)
        elif tag == b"data":
            body = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    if fmt is None or body is None or fmt[5] != 32:
        sys.exit(f"{path}: not a 32-bit float WAV")
    return fmt[1], struct.unpack(f"<{len(body) // 4}f", body)

linux_channels, linux = samples(sys.argv[1])
windows_channels, windows = samples(sys.argv[2])
name, limit = sys.argv[3], float(sys.argv[4])
if linux_channels != windows_channels or len(linux) != len(windows):
    sys.exit(f"{name}: the renders differ in shape ({len(linux)} and {len(windows)} samples)")
peak = max(abs(a) for a in linux)
differing = sum(1 for a, b in zip(linux, windows) if a != b)
worst = max(abs(a - b) for a, b in zip(linux, windows))
to_db = lambda x: 20.0 * math.log10(x) if x > 0.0 else float("-inf")
print(f"{name}: {len(linux) // linux_channels} frames, peak {to_db(peak):.1f} dBFS; "
      + ("bit-identical" if differing == 0 else
         f"{differing} samples differ, largest difference {to_db(worst):.1f} dBFS, "
         f"{to_db(worst / peak):.1f} dB below the peak"))
if differing and to_db(worst) >= limit:
    sys.exit(f"{name}: the Windows render differs from the Linux render by more than {limit} dB")
EOF
}

compare phrase
compare chord-changes "${chord_args[@]}"
echo "Renders compared after $((SECONDS - started)) s"

echo "== Windows test suites under Wine"
# Everything the Windows test executable holds; the hosted voice tests load the Windows module.
# The profile test leaves its preset in Documents for the look from outside below, so it runs after
# the suites that list the user presets.
PEXIS_TESTS_THROWAWAY_PROFILE=1 run "$bin/tests/pexis_tests.exe" --gtest_brief=1 --gtest_filter=-WindowsProfile.* \
  | tee "$checks/tests.log" | grep -v '^\[       OK \]' || true
if ! grep -q '^\[  PASSED  \]' "$checks/tests.log" || grep -q '^\[  FAILED  \]' "$checks/tests.log"; then
  fail "the Windows test suites failed under Wine (see $checks/tests.log)"
fi
grep -E '^\[==========\] .* ran\.|^\[  (PASSED|SKIPPED)  \]' "$checks/tests.log"
PEXIS_TESTS_THROWAWAY_PROFILE=1 run "$bin/tests/pexis_tests.exe" --gtest_filter=WindowsProfile.* \
  | tr -d '\r' | tee "$checks/profile.log" | tail -n 3 || true
grep -q '^\[  PASSED  \] 1 test' "$checks/profile.log" ||
  fail "the Windows profile test failed under Wine (see $checks/profile.log)"
echo "Suites done after $((SECONDS - started)) s"

echo "== The user preset and the favourite, seen from outside the prefix"
# Wine may link the profile's Documents folder to a folder of HOME: links are followed.
profile_unix="$WINEPREFIX/drive_c/users"
preset="$(find -L "$profile_unix" -path '*/Documents/VORNAK/VORNAK Pexis/Presets/Wine Bass.pexset' | head -n 1)"
settings="$(find -L "$profile_unix" -path '*/AppData/Roaming/VORNAK/VORNAK Pexis/VORNAK Pexis.settings' | head -n 1)"
if [ -z "$preset" ] || [ -z "$settings" ]; then
  fail "the saved preset or the settings file is missing under $profile_unix"
fi
echo "preset:   $preset"
echo "settings: $settings"

echo "Windows checks done in $((SECONDS - started)) s"
