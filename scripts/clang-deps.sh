#!/usr/bin/env bash
# Installs the clang toolchain that the clang build and the fuzz targets need (the Android NDK
# compiles with clang too), on top of the base packages of deps.sh.
set -euo pipefail

packages=(clang-16 libclang-rt-16-dev llvm-16)

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
