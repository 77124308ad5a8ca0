#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake clang-format ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl1-mesa libosmesa6-dev mesa-utils xvfb xauth
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-noto-cjk fonts-dejavu-core
  libcurl4-openssl-dev ca-certificates libpugixml-dev picojson-dev libcpp-httplib-dev
  libsqlite3-dev sqlite3 libssl-dev
  libcairo2-dev libpng-dev libjpeg-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm
  default-jdk-headless
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
