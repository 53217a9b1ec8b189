#!/usr/bin/env bash
# Builds the whole project with Debian's clang 16 into build-clang/, every warning an error (the
# Android toolchain compiles with clang), and runs the test suite there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/clang-deps.sh
jobs="${OVALISK_JOBS:-$(nproc)}"

cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-clang --parallel "$jobs"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir build-clang --output-on-failure --parallel "$jobs"
