#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz (scripts/build.sh fuzz) for SECONDS
# seconds each, starting from its seeds in tests/fuzz/corpus/<name>/.
#   scripts/fuzz.sh [SECONDS] [NAME...]      default 60 s, every target
# A target may have a dictionary of tokens, tests/fuzz/dict/<name>.dict (or
# the one its family shares, named in the table below).
# New inputs collect in build/fuzz/corpus/<name>/ (the seeds stay as they
# are); an input that crashes a target is kept as build/fuzz/findings/<name>/
# and its path printed. Exits non-zero when any target crashed, hung, ran out
# of memory, or is missing its binary or its seeds.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS] [NAME...]" >&2; exit 2 ;;
esac

bin=build/fuzz/fuzzers
seeds=tests/fuzz/corpus
if [ "$#" -gt 0 ]; then
  names=("$@")
else
  names=()
  for dir in "$seeds"/*/; do names+=("$(basename "$dir")"); done
fi

# Every target built has seeds, and every seed folder a target.
status=0
for target in "$bin"/fuzz_*; do
  [ -e "$target" ] || continue
  name="${target##*/fuzz_}"
  [ -d "$seeds/$name" ] || { echo "fuzz: $target has no seeds in $seeds/$name" >&2; status=1; }
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

# The dictionary of each target.
dictionary() {
  local name="$1" file
  case "$name" in
    plist | story | particles | frame_list | atlas) file=plist ;;
    time_reply | feed) file=json ;;
    *) file="$name" ;;
  esac
  [ -f "tests/fuzz/dict/$file.dict" ] && echo "-dict=tests/fuzz/dict/$file.dict"
}

failed=()
for name in "${names[@]}"; do
  target="$bin/fuzz_$name"
  if [ ! -x "$target" ]; then
    echo "fuzz: no target $target (build it with: bash scripts/build.sh fuzz)" >&2
    failed+=("$name")
    continue
  fi
  if [ ! -d "$seeds/$name" ]; then
    echo "fuzz: no seeds in $seeds/$name" >&2
    failed+=("$name")
    continue
  fi
  work="build/fuzz/corpus/$name"
  findings="build/fuzz/findings/$name"
  log="build/fuzz/logs/$name.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  # The targets' scratch files, in memory where the machine allows: every
  # input writes and syncs a database or two.
  scratch_base=/dev/shm
  [ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base="${TMPDIR:-/tmp}"
  scratch=$(mktemp -d "$scratch_base/kambri-fuzz-$name.XXXXXX")
  echo "== fuzz $name (${seconds}s)"
  # -timeout: one input running longer than 10 s counts as a hang.
  # shellcheck disable=SC2046
  TMPDIR="$scratch" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    $(dictionary "$name") -artifact_prefix="$findings/" "$work" "$seeds/$name" >"$log" 2>&1
  rc=$?
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  if [ "$rc" -ne 0 ]; then
    echo "fuzz: $name FAILED (exit $rc); the log is $log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*deadly signal|.*Test unit written|.*ALARM|.*out-of-memory)' \
      "$log" | head -20 >&2
    failed+=("$name")
  else
    echo "fuzz: $name ok, ${runs:-?} inputs, ${cov:-cov: ?}"
  fi
done

echo "fuzz: $((${#names[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
exit $status
