#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh release   -> build/release (RelWithDebInfo)
#   scripts/build.sh asan      -> build/asan (Debug, AddressSanitizer + UBSan)
#   scripts/build.sh fuzz      -> build/fuzz (clang, libFuzzer + AddressSanitizer + UBSan;
#                                 the fuzz targets in build/fuzz/fuzzers, see scripts/fuzz.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

flavour="${1:-release}"
shift || true
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DKAMBRI_SANITIZE=ON -DKAMBRI_BUILD_BENCHMARKS=OFF) ;;
  fuzz) args=(-DCMAKE_BUILD_TYPE=Debug -DKAMBRI_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: $0 [release|asan|fuzz] [cmake args...]" >&2; exit 2 ;;
esac

dir="build/$flavour"
# The compiler cache lives in the build folder too, unless one is chosen.
export CCACHE_DIR="${CCACHE_DIR:-$PWD/build/ccache}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${generator[@]}" "${args[@]}" "$@"
else
  cmake -S . -B "$dir" "${args[@]}" "$@" >/dev/null
fi
cmake --build "$dir" -j "$(nproc)"
