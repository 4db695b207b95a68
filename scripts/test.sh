#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test; builds the web
# version too (its own Emscripten build, without sanitizers) for the browser tests among them; then runs each
# fuzz target for 30 seconds, all at once (scripts/fuzz.sh; skipped when clang is not installed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-deps.sh"
"$root/scripts/web.sh" --build
web="$root/build/web"
# puppeteer-core as the lock file pins it, using the system's Chromium: no browser is downloaded.
mkdir -p "$web/npm"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$web/npm/"
(cd "$web/npm" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
build="$root/build/asan"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPAINTBALL_SANITIZE=ON \
  -DPAINTBALL_WEB_SITE="$web/site" -DPAINTBALL_WEB_NODE_MODULES="$web/npm/node_modules" >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && ctest --output-on-failure -j"$(nproc)")
FUZZ_JOBS="$(nproc)" "$root/scripts/fuzz.sh" 30
