#!/usr/bin/env bash
# Runs the desktop launcher headless for a few ticks and checks that it exits
# cleanly and says the expected line.
#   launcher_runs.sh <launcher> <expected line> [launcher args...]
set -uo pipefail
launcher="$1"; expected="$2"; shift 2
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
output="$(KAMBRI_DATA_DIR="$data" timeout 120 "$launcher" --headless --frames 30 "$@" 2>&1)"
status=$?
echo "$output"
if [ $status -ne 0 ]; then
  echo "launcher exited with $status" >&2
  exit 1
fi
if ! grep -qF -- "$expected" <<<"$output"; then
  echo "missing line: $expected" >&2
  exit 1
fi
