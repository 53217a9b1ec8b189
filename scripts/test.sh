#!/usr/bin/env bash
# Builds everything and runs every test suite headless (no display, silent audio); then the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, a warning-free clang build, and a
# short run of each fuzz target. Prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."

timings=()
stage() {
  local name="$1"
  shift
  local start=$SECONDS
  echo "=== $name"
  "$@"
  timings+=("$(printf '%-22s %4d s' "$name" $((SECONDS - start)))")
  echo "=== $name: $((SECONDS - start)) s"
}

suite() {
  bash scripts/build.sh
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ctest --test-dir build --output-on-failure --parallel "${OVALISK_JOBS:-$(nproc)}"
}

stage "tests" suite
stage "sanitized tests" bash scripts/sanitize.sh
stage "clang build" bash scripts/clang.sh
stage "fuzzing" bash scripts/fuzz.sh "${OVALISK_FUZZ_SECONDS:-45}"

echo "=== stage times"
printf '%s\n' "${timings[@]}"
