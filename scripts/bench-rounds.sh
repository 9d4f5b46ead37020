#!/usr/bin/env bash
# Runs every benchmark of a built benchmark folder in full, in rounds: each program once (each
# frame_bench scene once), then all again, so that a slow spell of a shared machine falls on
# every benchmark alike. Each run's output goes to <folder>/bench-rounds/<round>/<run>.log,
# headed by the machine's load when it started; the end prints each run's target and check
# lines, round by round, for the table in docs/benchmarks.md.
#
#   bash scripts/bench-rounds.sh [build folder (build-bench)] [rounds (3)]
#
# frame_bench runs 3 blocks of 100 frames a scene (its full run is 6).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-bench}
rounds=${2:-3}
list="$folder/benchmark_programs.txt"
if [ ! -f "$list" ]; then
  echo "No $list: build the benchmarks target in $folder first (docs/benchmarks.md)." >&2
  exit 1
fi
out="$folder/bench-rounds"
rm -rf "$out"
for round in $(seq 1 "$rounds"); do
  mkdir -p "$out/$round"
  while IFS=$'\t' read -r name program arguments; do
    [ -n "$name" ] || continue
    label="$name${arguments:+ $arguments}"
    extra=()
    [ "$name" = frame_bench ] && extra=(100 3)
    log="$out/$round/${label//[^A-Za-z0-9_]/_}.log"
    {
      echo "# $label, round $round, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M:%S)"
      rc=0
      # shellcheck disable=SC2086 # the arguments are words
      EGL_PLATFORM=surfaceless ALSOFT_DRIVERS=null "$program" $arguments "${extra[@]}" \
        </dev/null 2>&1 || rc=$?
      echo "# exit status $rc"
    } >"$log"
    echo "round $round: $label ($(tail -n1 "$log" | sed 's/^# //'))"
  done <"$list"
done
echo
for log in "$out"/1/*.log; do
  run=$(basename "$log")
  echo "== $(head -n1 "$log" | sed 's/^# //; s/, round.*//')"
  for round in $(seq 1 "$rounds"); do
    echo "  round $round: $(head -n1 "$out/$round/$run" | sed 's/.*, load /load /')"
    # Google Benchmark's colours stripped.
    sed 's/\x1b\[[0-9;]*m//g' "$out/$round/$run" | grep -E '^ *(target|check)' |
      sed 's/^ */    /' || true
  done
done
