#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing the game need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libfreetype-dev nlohmann-json3-dev libstb-dev fonts-noto-cjk
  fonts-smiley-sans fonts-league-spartan fonts-bebas-neue fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
