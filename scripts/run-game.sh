#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display is there, otherwise headless for
# about eight seconds (past the opening cards), leaving the last frame in the build folder as
# last-frame.png.
# Options are passed on to the program (--display normal|high|tablet, --fps 60|30, ...; see
# "inkblade --help").
# VOSK_GAME_PROGRAM names an already built program to run instead of building one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VOSK_BUILD_DIR:-build}
program=${VOSK_GAME_PROGRAM:-}
if [ -z "$program" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSK_BUILD_TESTS=OFF
  cmake --build "$build"
  program=$build/inkblade
fi
# The program's status when it finds no display it can open.
no_display=3
if [ -n "${DISPLAY:-}" ]; then
  status=0
  "$program" "$@" || status=$?
  if [ "$status" -ne "$no_display" ]; then
    exit "$status"
  fi
  echo "DISPLAY=$DISPLAY cannot be opened; running headless instead"
fi
# 480 frames at 60 frames per second: eight seconds, time for the opening to reach its main
# screen.
frames=480
png=$build/last-frame.png
mkdir -p "$build"
echo "No display: running headless for $frames frames"
EGL_PLATFORM=surfaceless "$program" --headless --frames "$frames" --png "$png" "$@"
echo "Last frame written to $png"
