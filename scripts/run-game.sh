#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
# Without a display it runs headless and writes a screenshot instead.
# Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh release

game=build/release/proj.linux/kambri
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  shot="$PWD/build/screenshot.png"
  echo "run-game: no display; running headless, screenshot goes to $shot"
  exec "$game" --headless --frames 600 --screenshot "$shot" "$@"
fi
exec "$game" "$@"
