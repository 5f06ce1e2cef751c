#!/usr/bin/env bash
# Installs what Burrow needs to build, run and test on Debian (apt-get; sudo when not root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libcairo2-dev libpango1.0-dev librsvg2-dev
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-sil-andika fonts-sil-harmattan fonts-wqy-microhei
  gettext
  xvfb x11-utils imagemagick xdotool
  python3
  dpkg-dev file desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
