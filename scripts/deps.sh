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

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
