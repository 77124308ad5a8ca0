#!/usr/bin/env bash
# The long soak: stages auto-played through the play scene, both boards, with
# the play invariants checked after every move (tests/soak/SoakRun.h), until
# MOVES moves have been played, over JOBS processes side by side, each on
# seeds of its own. Prints a summary; exits non-zero when any invariant
# failed. Needs the release build (scripts/build.sh release).
#   scripts/soak.sh [MOVES] [JOBS]      default 10000 moves, 4 processes
# Each process's lines are kept in build/release/soak/run-<n>.tsv.
set -uo pipefail
cd "$(dirname "$0")/.."

moves="${1:-10000}"
jobs="${2:-4}"
case "$moves$jobs" in
  '' | *[!0-9]*) echo "usage: $0 [MOVES] [JOBS]" >&2; exit 2 ;;
esac
[ "$jobs" -ge 1 ] || jobs=1

build=build/release
bin="$build/tests/soak/soak_run"
if [ ! -x "$bin" ]; then
  echo "soak: no $bin (build the release tree first)" >&2
  exit 2
fi
out="$build/soak"
mkdir -p "$out"
rm -f "$out"/run-*.tsv

start=$(date +%s)
pids=()
share=$(( (moves + jobs - 1) / jobs ))
for ((i = 0; i < jobs; i++)); do
  # Seeds 1, 100001, 200001, ...: no two processes play the same seed.
  "$bin" --first-seed $((i * 100000 + 1)) --moves "$share" --binary-dir "$PWD/$build" \
    >"$out/run-$i.tsv" 2>"$out/run-$i.log" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid"
  rc=$?
  # 1 is a run that found faults; the summary lists them. Anything else broke.
  [ "$rc" -eq 0 ] || [ "$rc" -eq 1 ] || { echo "soak: a process exited with $rc" >&2; status=1; }
done
elapsed=$(( $(date +%s) - start ))

cat "$out"/run-*.tsv | awk -F '\t' -v elapsed="$elapsed" -v jobs="$jobs" '
  $1 == "stage" {
    stages++; moves += $5; continues += $6; rival += $10; faults += $11; cpu += $9
    outcome[$4]++; seen[$2] = 1; seeds++
    if ($7 > slowSim) { slowSim = $7; slowSimAt = "stage " $2 " seed " $3 }
    if ($8 > slowCpu) { slowCpu = $8; slowCpuAt = "stage " $2 " seed " $3 }
    if ($6 > 0) withContinues++
  }
  $1 == "fault" { lines[++nf] = "  stage " $2 " seed " $3 ": " $4 }
  END {
    distinct = 0; for (s in seen) distinct++
    printf "soak: %d moves over %d stages (%d distinct stages), %d seeds, %d processes, %d s wall, %.1f s CPU\n",
      moves, stages, distinct, seeds, jobs, elapsed, cpu
    printf "  outcomes:"; for (o in outcome) printf " %s %d,", o, outcome[o]; printf "\n"
    printf "  continues bought: %d, in %d stages\n", continues, withContinues
    printf "  rival board checked at rest after %d moves\n", rival
    printf "  slowest move: %.2f s simulated (%s), %.1f ms CPU (%s)\n", slowSim, slowSimAt, slowCpu * 1000, slowCpuAt
    printf "  invariant failures: %d\n", faults
    for (i = 1; i <= nf && i <= 50; i++) print lines[i]
    exit faults > 0 ? 1 : 0
  }' || status=1
exit $status
