#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VOSK_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOSK_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g"
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# A short fuzz run of the pack reader and the resource loaders (clang, its own build folder).
# New inputs go to a scratch folder; the seed packs in the repository stay as they are.
if command -v clang++ >/dev/null 2>&1 && [ "${VOSK_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz_build=${VOSK_FUZZ_BUILD_DIR:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVOSK_SANITIZE=ON -DVOSK_FUZZ=ON -DVOSK_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g"
  cmake --build "$fuzz_build" --target vosk_scene_fuzz
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  "$fuzz_build/engine/scene/vosk_scene_fuzz" "$scratch" engine/scene/fuzz/corpus \
    -max_total_time="${VOSK_FUZZ_SECONDS:-30}" -max_len=4096 -print_final_stats=1
  # The colour text of the tuning files, against strtoul.
  cmake --build "$fuzz_build" --target vosk_color_text_fuzz
  mkdir -p "$scratch/color"
  "$fuzz_build/game/config/vosk_color_text_fuzz" "$scratch/color" game/config/fuzz/corpus \
    -max_total_time="${VOSK_COLOR_FUZZ_SECONDS:-10}" -max_len=64 -print_final_stats=1
  # The game's table readers, seeded with the demo tables; their WARNING lines are dropped.
  cmake --build "$fuzz_build" --target vosk_tables_fuzz
  mkdir -p "$scratch/tables"
  "$fuzz_build/game/app/vosk_tables_fuzz" "$scratch/tables" game/app/fuzz/corpus \
    -max_total_time="${VOSK_FUZZ_SECONDS:-30}" -max_len=65536 -print_final_stats=1 >/dev/null
fi
