#!/usr/bin/env bash
# Builds the web version into build/web/site/ (the folder a static host serves) and serves it on
# http://localhost:8080/, printing the machine's LAN address to open on a phone. With --build it only builds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-deps.sh"
build="$root/build/web"
# Emscripten's optimiser finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
if [[ "${1:-}" == "--build" ]]; then
  echo "the site is in $build/site/"
  exit 0
fi
exec node "$root/apps/web/serve.js" "$build/site" "${PORT:-8080}"
