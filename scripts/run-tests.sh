#!/usr/bin/env bash
# Installs what is missing, builds the game and every test twice (release and
# sanitizers) and runs all the tests. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

status=0
bash scripts/check-format.sh || status=1

for flavour in release asan; do
  bash scripts/build.sh "$flavour"
  echo "== tests ($flavour)"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
  ( cd "build/$flavour" && ctest -j "$(nproc)" --output-on-failure --timeout 300 ) || status=1
done
exit $status
