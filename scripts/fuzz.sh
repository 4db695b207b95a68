#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (build/fuzz) and runs them all at once, each for SECONDS
# (default 30), starting from the seed corpora in tests/fuzz/corpus. New inputs the fuzzers find are kept in
# build/fuzz/corpus (not in the tree); a crash stops its fuzzer, leaves the input in build/fuzz/crashes and fails
# this command. Add such an input to tests/fuzz/corpus/NAME, where the replay tests keep it fixed.
#   scripts/fuzz.sh [SECONDS [NAME...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
names=("$@")
[[ ${#names[@]} -eq 0 ]] && names=(settings content recipe language script picture promo_list)
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed; skipping the fuzzers"
  exit 0
fi
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAINTBALL_FUZZ=ON >/dev/null
if ! cmake --build "$build" -j"${FUZZ_JOBS:-6}" --target "${names[@]/#/fuzz_}" >"$build/build.log" 2>&1; then
  tail -n 50 "$build/build.log"
  exit 1
fi
# The settings target saves three times an input; on a memory file system its flushes cost nothing.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
mkdir -p "$build/crashes"
pids=()
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  # -timeout: an input taking longer than that is a fault of its own (a script input starts a whole game and may
  # ask for minutes of play, so it has longer); -rss_limit_mb: as is one using more memory.
  "$build/tests/fuzz/fuzz_$name" "$corpus" "$root/tests/fuzz/corpus/$name" -max_total_time="$seconds" \
    -timeout="$([[ $name == script ]] && echo 120 || echo 20)" -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" >"$build/fuzz_$name.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_${names[$i]}.log" | grep -o '[0-9]*$') inputs, no fault"
  else
    failed=1
    echo "fuzz: ${names[$i]} found a fault; see $build/fuzz_${names[$i]}.log"
    tail -n 40 "$build/fuzz_${names[$i]}.log"
  fi
done
exit "$failed"
