#!/usr/bin/env bash
# Installs the clang toolchain that the clang build and the fuzz targets need (the Android NDK
# compiles with clang too), on top of the base packages of deps.sh.
set -euo pipefail

packages=(clang-16 libclang-rt-16-dev llvm-16)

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
