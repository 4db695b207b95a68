#!/usr/bin/env bash
# Our engine's frame next to a general-purpose engine's (Debian's godot3-server) on one workload: 500 scripted
# objects, 100 routines woken every frame, a fixed 60 fps step. Prints both costs of one frame and their ratio.
# Usage: bench/peer_comparison.sh [BUILD_DIR]   (default build/release; bench_engine is built there if missing)
# godot3-server is installed here (and only here) when it is missing: as root by apt-get, else it asks for it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}

if ! command -v godot3-server >/dev/null; then
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends godot3-server
  else
    echo "godot3-server is missing; install it, then run this again:  sudo apt-get install -y godot3-server" >&2
    exit 1
  fi
fi

if [[ ! -x "$build/bench/bench_engine" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target bench_engine -j3
fi

result=$(mktemp)
trap 'rm -f "$result"' EXIT
"$build/bench/bench_engine" --benchmark_filter='^BM_FrameOf500ObjectsAnd100Routines$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$result" --benchmark_out_format=json >/dev/null
ours=$(python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        print(b["real_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]])' "$result")

peer_line=$(godot3-server --no-window --fixed-fps 60 --path "$root/bench/peer" -s main.gd 2>&1 | grep 'peer frame us:' || true)
if [[ -z "$peer_line" ]]; then
  echo "the peer's workload printed no figure" >&2
  exit 1
fi
peer=$(sed -E 's/.*peer frame us: ([0-9.]+).*/\1/' <<<"$peer_line")

python3 - "$ours" "$peer" <<'PY'
import sys
ours, peer = float(sys.argv[1]), float(sys.argv[2])
print(f"our engine: {ours:.1f} us a frame (bench_engine BM_FrameOf500ObjectsAnd100Routines, median of 5)")
print(f"peer (godot3-server): {peer:.1f} us a frame")
print(f"ratio: ours is {peer / ours:.1f}x cheaper")
PY
