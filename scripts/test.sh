#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer, checks the documents
# against the built program and runs all tests, runs them again under ThreadSanitizer, then runs
# every registered fuzz target briefly, then builds every benchmark in Release and runs each
# once in its short mode. The last
# lines are ctest's summary of the first run and one line for the ThreadSanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says when it starts, in seconds since the run began; the run ends with how long
# each took.
step_names=()
step_starts=()
step() {
  printf '\n== %s (at %d s)\n' "$1" "$SECONDS"
  step_names+=("$1")
  step_starts+=("$SECONDS")
}
step_times() {
  echo
  echo "Time per step:"
  local i end
  for i in "${!step_names[@]}"; do
    end=${step_starts[$((i + 1))]:-$SECONDS}
    printf '  %-50s %5d s\n' "${step_names[$i]}" $((end - step_starts[i]))
  done
}
# The game's layers and the formatting are checked first: both are quick.
step "layer and format checks"
bash scripts/check-layers.sh
bash scripts/check-format.sh
# The builds keep line tables only (-g1): enough for the sanitizers' reports, and about half
# the object size of full debug information. The test programs' own files compile at -Og, the
# code they test at -O1 (docs/testing.md, "CI's time").
build=${VOSK_TEST_BUILD_DIR:-build-test}
step "address and undefined-behaviour sanitizer build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOSK_SANITIZE=ON \
  -DVOSK_WARNINGS_AS_ERRORS=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DVOSK_TEST_COMPILE_OPTIONS=-Og
cmake --build "$build"
# The documents against the program's own --help, and free of formatter damage; a fault is
# told again at the end, and the tests run regardless.
step "documents check"
docs_ok=1
bash scripts/check-docs.sh "$build/inkblade" || docs_ok=0
step "tests"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest_log="$build/ctest-output.txt"
tests_ok=1
# The story tuning table (label story_tuning) plays every level five times over: it is run by
# hand (ctest -L story_tuning), not here.
# VOSK_CTEST_OPTIONS adds options to both ctest runs (--schedule-random, say). A run that finds
# no tests fails.
read -r -a ctest_options <<<"${VOSK_CTEST_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)" -LE story_tuning \
  ${ctest_options[@]+"${ctest_options[@]}"} 2>&1 | tee "$ctest_log" || tests_ok=0
# ctest's counts and what failed, printed again as the last lines; a ctest test runs a group of
# a suite's tests, so the tests that failed in it are named too.
summary() {
  echo
  sed -n '/tests passed, /,$p' "$ctest_log"
  local failed
  failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' "$ctest_log" | sort -u)
  [ -z "$failed" ] || printf 'The tests that failed in them:\n%s\n' "$(sed 's/^/  /' <<<"$failed")"
}
# The ten slowest tests, from ctest's "Test #N: name .... Passed 1.23 sec" lines (a group's
# name holds spaces: "Suite.* (2/3)").
slowest() {
  echo
  echo "The ten slowest tests:"
  sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \(.*[^ .]\) \.* *[^ ].*[^0-9.]\([0-9][0-9.]*\) sec$/\2\t\1/p' \
    "$ctest_log" | sort -rn | awk -F '\t' 'NR <= 10 { printf "  %8.2f s  %s\n", $1, $2 }'
}

# ThreadSanitizer (its own build folder, after the tests above so that a small machine is not
# building both at once): the test binaries of the code that starts threads (label "threads",
# listed by the build in thread_test_targets.txt), built and run again. The test main hands the
# runtime its suppressions, and a report fails the test that made it. The programs without the
# label start no thread of ours (docs/testing.md, "ThreadSanitizer", says which and why); they
# run under the first build only, as do the slow tests that tests/support/tsan_skips.txt lists
# with their reasons and the suites a program's TSAN_SUITES leaves out (label "tsan_skip").
tsan_ok=1
if [ "$tests_ok" = 1 ] && [ "${VOSK_SKIP_TSAN:-0}" != 1 ]; then
  tsan_build=${VOSK_TSAN_BUILD_DIR:-build-tsan}
  tsan_log="$tsan_build/ctest-output.txt"
  printf '
ThreadSanitizer build and tests (%s):
' "$tsan_build"
  step "ThreadSanitizer build"
  if cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVOSK_TSAN=ON \
    -DVOSK_WARNINGS_AS_ERRORS=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null &&
    cmake --build "$tsan_build" --target $(cat "$tsan_build/thread_test_targets.txt"); then
    step "ThreadSanitizer tests"
    skips=$(grep -v -e '^#' -e '^$' tests/support/tsan_skips.txt | paste -sd '|')
    ctest --test-dir "$tsan_build" --output-on-failure --no-tests=error -j "$(nproc)" -L threads \
      -LE tsan_skip ${skips:+-E "$skips"} ${ctest_options[@]+"${ctest_options[@]}"} 2>&1 |
      tee "$tsan_log" ||
      tsan_ok=0
    counts=$(grep -m1 'tests passed, ' "$tsan_log" || echo 'no ctest summary')
    if [ "$tsan_ok" = 1 ]; then
      tsan_line="ThreadSanitizer run: $counts"
    else
      tsan_line="ThreadSanitizer run FAILED: $counts (log $tsan_log)"
    fi
  else
    tsan_ok=0
    tsan_line="ThreadSanitizer run FAILED: the build in $tsan_build did not succeed."
  fi
elif [ "$tests_ok" != 1 ]; then
  tsan_line="ThreadSanitizer run skipped: the tests above failed."
else
  tsan_line="ThreadSanitizer run skipped (VOSK_SKIP_TSAN=1)."
fi

# Fuzzing (clang, its own build folder): every target that cmake/Vosk.cmake's
# vosk_fuzz_target registered. VOSK_FUZZ_TOTAL_SECONDS (300 by default) of fuzzing are shared
# by the targets' weights, a target getting at most VOSK_FUZZ_SECONDS (30) per unit of weight;
# they run side by side, one a core, the heaviest first. New inputs go to a scratch
# folder; the seed folders in the repository are only read. Findings are kept in
# <fuzz build>/fuzz-findings.
fuzz_ok=1
if [ "$tests_ok" = 1 ] && command -v clang++ >/dev/null 2>&1 && [ "${VOSK_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz_build=${VOSK_FUZZ_BUILD_DIR:-build-fuzz}
  list="$fuzz_build/fuzz_targets.txt"
  rm -f "$list"
  step "fuzz build"
  if ! CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVOSK_SANITIZE=ON -DVOSK_FUZZ=ON -DVOSK_BUILD_TESTS=OFF -DVOSK_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null; then
    fuzz_ok=0
    echo "The fuzz build could not be configured."
  fi
  mapfile -t targets < <([ -f "$list" ] && cat "$list" || true)
  if [ "$fuzz_ok" != 1 ]; then
    :
  elif [ "${#targets[@]}" = 0 ]; then
    echo "No fuzz targets registered."
  else
    names=()
    for line in "${targets[@]}"; do names+=("${line%%$'\t'*}"); done
    if ! cmake --build "$fuzz_build" --target "${names[@]}"; then
      fuzz_ok=0
      targets=()
      echo "The fuzz targets did not build."
    fi
    # Seconds per unit of weight, and each target's seconds.
    per=${VOSK_FUZZ_SECONDS:-30}
    total=${VOSK_FUZZ_TOTAL_SECONDS:-300}
    weights=0
    for line in "${targets[@]+"${targets[@]}"}"; do
      IFS=$'\t' read -r name binary seeds weight <<<"$line"
      weights=$((weights + ${weight:-1}))
    done
    if [ "$weights" -gt 0 ] && [ $((per * weights)) -gt "$total" ]; then per=$((total / weights)); fi
    [ "$per" -ge 1 ] || per=1
    declare -A seconds=()
    for line in "${targets[@]+"${targets[@]}"}"; do
      IFS=$'\t' read -r name binary seeds weight <<<"$line"
      seconds[$name]=$((per * ${weight:-1}))
    done
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    findings="$fuzz_build/fuzz-findings"
    mkdir -p "$findings"
    step "fuzzing"
    [ "${#targets[@]}" = 0 ] || printf '\nFuzzing %d target(s), %d s per unit of weight, inputs up to 64 KB:\n' \
      "${#targets[@]}" "$per"
    # Each target runs on one core, as many side by side as there are cores, the longest first
    # so that none ends the step alone; the results are told in the list's order.
    jobs=$(nproc)
    [ "$jobs" -ge 1 ] || jobs=1
    running=0
    by_length=()
    [ "${#targets[@]}" = 0 ] || mapfile -t by_length < <(printf '%s\n' "${targets[@]}" |
      awk -F '\t' '{ print ($4 == "" ? 1 : $4) "\t" NR "\t" $0 }' | sort -t $'\t' -k1,1nr -k2,2n |
      cut -f 3-)
    for line in "${by_length[@]+"${by_length[@]}"}"; do
      IFS=$'\t' read -r name binary seeds weight <<<"$line"
      mkdir -p "$scratch/$name"
      log="$findings/$name.log"
      # What the target itself prints (log lines of bad inputs, library warnings) is dropped;
      # libFuzzer's progress and any report go to the log, and its statistics are shown.
      (
        rc=0
        "$binary" "$scratch/$name" "$seeds" -max_total_time="${seconds[$name]}" -max_len=65536 \
          -timeout=10 -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
          >"$log" 2>&1 || rc=$?
        echo "$rc" >"$scratch/$name.rc"
      ) &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
      fi
    done
    wait || true
    for line in "${targets[@]+"${targets[@]}"}"; do
      IFS=$'\t' read -r name binary seeds weight <<<"$line"
      log="$findings/$name.log"
      if [ "$(cat "$scratch/$name.rc" 2>/dev/null || echo 1)" = 0 ]; then
        echo "$name (${seconds[$name]} s, $(find "$seeds" -type f | wc -l) seeds):" \
          "$(grep -m1 '^Done ' "$log" || echo 'done')"
        grep '^stat::' "$log" | sed 's/^/  /' || true
      else
        fuzz_ok=0
        echo "$name: FAILED (log $log; input saved as $findings/$name-*)"
        grep -v '^\[\(ERROR\|WARNING\|INFO\|DEBUG\)\] -- ' "$log" | tail -n 60 || true
      fi
    done
  fi
elif [ "$tests_ok" != 1 ]; then
  echo "Tests failed: fuzzing skipped."
else
  echo "Fuzzing skipped (VOSK_SKIP_FUZZ=1, or no clang++)."
fi

# Benchmarks (Release, their own build folder): every program the benchmarks target builds, run
# once each in its short mode (a few iterations, its floor beside it), one after another, each
# for at most VOSK_BENCH_TIMEOUT seconds (300). A build error, a crash or a broken check (any
# exit status but 0 and 2) fails the run; a missed time target (2) is only told, as figures on
# a shared machine vary. Each run's output is kept in <bench build>/bench-logs.
bench_ok=1
if [ "$tests_ok" = 1 ] && [ "${VOSK_SKIP_BENCH:-0}" != 1 ]; then
  bench_build=${VOSK_BENCH_BUILD_DIR:-build-bench}
  bench_list="$bench_build/benchmark_programs.txt"
  step "benchmark build"
  if cmake -S . -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOSK_BUILD_BENCHMARKS=ON \
    -DVOSK_BUILD_TESTS=OFF -DVOSK_WARNINGS_AS_ERRORS=ON >/dev/null &&
    cmake --build "$bench_build" --target benchmarks; then
    step "benchmarks, short runs"
    bench_logs="$bench_build/bench-logs"
    rm -rf "$bench_logs"
    mkdir -p "$bench_logs"
    missed=0
    while IFS=$'\t' read -r name program arguments; do
      [ -n "$name" ] || continue
      label="$name${arguments:+ $arguments}"
      log="$bench_logs/${label//[^A-Za-z0-9_]/_}.log"
      rc=0
      # shellcheck disable=SC2086 # the arguments are words
      EGL_PLATFORM=surfaceless ALSOFT_DRIVERS=null timeout "${VOSK_BENCH_TIMEOUT:-300}" \
        "$program" --short $arguments >"$log" 2>&1 </dev/null || rc=$?
      case "$rc" in
        0) echo "$label: ok" ;;
        2)
          missed=$((missed + 1))
          echo "$label: ok, a time target missed (told only)"
          ;;
        *)
          bench_ok=0
          echo "$label: FAILED with exit status $rc (log $log)"
          tail -n 40 "$log"
          ;;
      esac
      # Colour codes off, the targets' and checks' lines on.
      sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^(target|check|failed):' | sed 's/^/  /' || true
    done <"$bench_list"
    echo "Benchmarks: $missed run(s) missed a time target (short runs: the figures are rough)."
  else
    bench_ok=0
    echo "The benchmarks did not build in $bench_build."
  fi
elif [ "$tests_ok" != 1 ]; then
  echo "Tests failed: benchmarks skipped."
else
  echo "Benchmarks skipped (VOSK_SKIP_BENCH=1)."
fi

if [ "$tsan_ok" != 1 ] && [ -f "${tsan_log:-}" ]; then
  echo
  echo "Failed under ThreadSanitizer:"
  sed -n '/^The following tests FAILED:/,$p' "$tsan_log" | sed '1d'
fi
step_times
# awk reads the whole list, so no step of the pipe ends early; the list is only told.
slowest || true
if [ "$docs_ok" != 1 ]; then
  echo
  echo "The documents check FAILED: scripts/check-docs.sh $build/inkblade names each fault."
fi
summary
echo "$tsan_line"
[ "$tests_ok" = 1 ] && [ "$tsan_ok" = 1 ] && [ "$fuzz_ok" = 1 ] && [ "$docs_ok" = 1 ] &&
  [ "$bench_ok" = 1 ]
