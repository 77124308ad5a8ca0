#!/usr/bin/env bash
# Checks that the game's shared library exports exactly the given symbols:
# a missing one is a native method the VM cannot find, an extra one is the
# engine or the game showing through.
#   library_exports.sh <library> <symbol...>
set -uo pipefail
library="$1"; shift
actual="$(nm -D --defined-only "$library" | awk '{print $3}' | sort)"
expected="$(printf '%s\n' "$@" | sort)"
echo "$actual"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") | sed -e 's/^</missing:/' -e 's/^>/extra:/' | grep -v '^[0-9]' >&2
  exit 1
fi
