#!/usr/bin/env bash
# Installs what is missing, builds the game and every test twice (release and
# sanitizers) and runs all the tests: each case in a process of its own, then
# each test executable whole in shuffled order. Then builds the fuzz targets
# (clang) and runs each for a short while on its seeds. Exits non-zero when
# anything fails.
# KAMBRI_FUZZ_SECONDS sets the time per fuzz target (default 15; 0 skips them).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

status=0
bash scripts/check-format.sh || status=1
python3 scripts/check-includes.py || status=1

# Set once for every pass; options already in the environment come last and
# win. The runtime's own defaults are built into the sanitizer executables
# (cmake/KambriSanitizerOptions.cpp).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

jobs="$(nproc)"
for flavour in release asan; do
  bash scripts/build.sh "$flavour"
  echo "== tests ($flavour)"
  ( cd "build/$flavour" && ctest -j "$jobs" --output-on-failure --timeout 300 ) || status=1
done
for flavour in release asan; do
  echo "== tests ($flavour, each executable whole, shuffled)"
  ( cd "build/$flavour" && KAMBRI_TEST_WHOLE=1 ctest -L '^whole$' -j "$jobs" --output-on-failure ) || status=1
done

fuzz_seconds="${KAMBRI_FUZZ_SECONDS:-15}"
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz targets (${fuzz_seconds}s each)"
  if bash scripts/build.sh fuzz; then
    bash scripts/fuzz.sh "$fuzz_seconds" || status=1
  else
    status=1
  fi
fi
exit $status
