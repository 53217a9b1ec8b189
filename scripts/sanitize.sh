#!/usr/bin/env bash
# Builds the whole project and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the test suite and a short headless match there. Any finding fails: the
# sanitizers stop the program, and leaks are reported at exit (see sanitizer-env.sh for Mesa's).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="${OVALISK_JOBS:-$(nproc)}"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVALISK_SANITIZE=ON -DOVALISK_BENCH=OFF
cmake --build build-asan --parallel "$jobs"

# The whole game once too, start-up to exit: the scene teardown at exit is in no test program.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
(
  source scripts/sanitizer-env.sh
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
  OVALISK_DATA_DIR="$data" ./build-asan/app/ovalisk --frames 30
)
echo "sanitized game run: clean"
