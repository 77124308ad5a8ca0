#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh release   -> build/release (RelWithDebInfo)
#   scripts/build.sh asan      -> build/asan (Debug, AddressSanitizer + UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."

flavour="${1:-release}"
shift || true
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DKAMBRI_SANITIZE=ON -DKAMBRI_BUILD_BENCHMARKS=OFF) ;;
  *) echo "usage: $0 [release|asan] [cmake args...]" >&2; exit 2 ;;
esac

dir="build/$flavour"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" "${generator[@]}" "${args[@]}" "$@"
else
  cmake -S . -B "$dir" "${args[@]}" "$@" >/dev/null
fi
cmake --build "$dir" -j "$(nproc)"
