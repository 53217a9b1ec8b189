#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16 into build-fuzz/ and runs each for a bounded time:
#
#     bash scripts/fuzz.sh            # 45 seconds a target (CI)
#     bash scripts/fuzz.sh 3600       # an hour a target
#
# Each target starts from its seeds (the committed resources and the save documents in
# fuzz/seeds/) plus what earlier runs found (build-fuzz/corpus/). A crash, a sanitizer finding or a
# value out of range stops the run and fails; the input is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-45}"
bash scripts/deps.sh
bash scripts/clang-deps.sh
jobs="${OVALISK_JOBS:-$(nproc)}"

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVALISK_FUZZ=ON -DOVALISK_TESTS=OFF \
  -DOVALISK_BENCH=OFF -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
cmake --build build-fuzz --parallel "$jobs" --target fuzz_save fuzz_design fuzz_atlas

declare -A seeds=(
  [fuzz_save]="fuzz/seeds/save"
  [fuzz_design]="resources/UI"
  [fuzz_atlas]="resources/Cells"
)
mkdir -p build-fuzz/findings
for target in fuzz_save fuzz_design fuzz_atlas; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  find "${seeds[$target]}" -maxdepth 1 -name '*.json' -exec cp -n {} "$corpus/" \;
  log="build-fuzz/$target.log"
  status=0
  (
    source scripts/sanitizer-env.sh
    exec "./build-fuzz/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="build-fuzz/findings/$target-" -print_final_stats=1
  ) >"$log" 2>&1 || status=$?
  executions="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  added="$(grep -o 'stat::new_units_added: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  echo "$target: $executions executions in $seconds s, $added new inputs, corpus $(ls "$corpus" | wc -l)"
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    echo "$target found a fault (exit $status); the input is in build-fuzz/findings/"
    exit 1
  fi
done
