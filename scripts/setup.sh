#!/usr/bin/env bash
# Installs everything the build, the tests and the tools need on a fresh Debian machine.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  juce-modules-source
  libflac-dev libvorbis-dev libogg-dev zlib1g-dev libpng-dev libjpeg-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libx11-dev libxext-dev
  libxinerama-dev libxrandr-dev libxcursor-dev libxtst-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libhwy-dev
  xvfb xauth ccache
  # The formatter at the one version whose layout the check compares with (scripts/format.sh).
  clang-format-16
  locales
  # The interface's fallback face is a subset of this font, made by tools/fonts/make_fallback_font.py.
  fonts-wqy-microhei python3-fonttools
)

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"

# The preset-number tests switch the C library to a decimal-comma locale to prove that no
# number reaches a file or a host through a locale-dependent formatter; generate one.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  if [ -f /etc/locale.gen ]; then
    $sudo_cmd sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $sudo_cmd locale-gen
  else
    $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8
  fi
fi
