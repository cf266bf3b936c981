#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: prints nothing and installs nothing when all are present.
set -euo pipefail

packages=(
  # build and test
  cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev clang
  libclang-rt-14-dev
  # run time
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
  libvorbis-dev libogg-dev libfluidsynth-dev timgm6mb-soundfont
  libpng-dev libjpeg-dev zlib1g-dev
  # sample game builder (Ogg encoding) and headless screenshots
  xvfb xauth
  # the on-display tests: a virtual X display, fake input, cursor state and screenshots
  xdotool libx11-dev libxfixes-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
