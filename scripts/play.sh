#!/usr/bin/env bash
# Builds the game and starts it in a window; arguments go to the game (e.g. --level 12).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/app/ovalisk "$@"
