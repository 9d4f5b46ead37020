#!/usr/bin/env bash
# Builds the game and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VOSK_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSK_BUILD_TESTS=OFF
cmake --build "$build"
exec "$build/tools/vosk-hello" "$@"
