#!/usr/bin/env bash
# Fails when a C++ file in git differs from the project's .clang-format.
# With --changed BASE only the files changed since BASE are checked.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--changed" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "${2:?base}" -- '*.cpp' '*.h' '*.cc' '*.hpp')
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
fi
[ ${#files[@]} -eq 0 ] && exit 0

bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "check-format: these files differ from .clang-format (run clang-format -i on them):"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
