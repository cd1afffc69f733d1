#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the editor and the tests need and is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config   # compiler and build
  libsdl2-dev libx11-dev             # the window and the keyboard
  libpng-dev                         # screen snapshots
  zlib1g-dev                         # journal checksums
  libgtest-dev                       # tests
  libbenchmark-dev                   # benchmarks
  xvfb xdotool imagemagick x11-utils x11-xserver-utils # the window tests: an X server, real key events, screenshots, a keymap
  desktop-file-utils                 # the package test checks the desktop entry
  tiled                              # tmxrasterizer: a real reader of the exported TMX maps, for a test and the export benchmark
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
