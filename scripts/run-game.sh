#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display is there, otherwise headless for a
# few seconds, leaving the last frame in the build folder as last-frame.png.
# Options are passed on to the program (--display normal|high|tablet, --fps 60|30, ...; see
# "inkblade --help").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VOSK_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSK_BUILD_TESTS=OFF
cmake --build "$build"
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/inkblade" "$@"
fi
echo "No display: running headless for 180 frames; last frame in $build/last-frame.png"
EGL_PLATFORM=surfaceless exec "$build/inkblade" --headless --frames 180 \
  --png "$build/last-frame.png" "$@"
