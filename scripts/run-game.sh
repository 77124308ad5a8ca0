#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
# Without a display it runs headless and writes a screenshot instead.
# Unless another app server is named (--server-url URL or KAMBRI_SERVER_URL),
# the local app server is started beside the game on a free loopback port, so
# that time checks and house advertisements work; it stops with the game.
# Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh release

game=build/release/proj.linux/kambri
appserver=build/release/tools/appserver/kambri-appserver

args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  shot="$PWD/build/screenshot.png"
  echo "run-game: no display; running headless, screenshot goes to $shot"
  args=(--headless --frames 600 --screenshot "$shot" "$@")
fi

server_pid=""
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; }
if [ -x "$appserver" ] && [ -z "${KAMBRI_SERVER_URL:-}" ] && [[ " $* " != *" --server-url"* ]]; then
  coproc APPSERVER { exec "$appserver" --port 0; }
  server_pid=$APPSERVER_PID
  trap stop_server EXIT
  # The server's first line: "listening on http://127.0.0.1:<port>".
  if read -r -t 10 line <&"${APPSERVER[0]}" && [[ "$line" == "listening on "* ]]; then
    url="${line#listening on }"
    echo "run-game: local app server at $url"
    args=(--server-url "$url" "${args[@]}")
  else
    echo "run-game: the local app server did not start; playing without it" >&2
  fi
fi

"$game" "${args[@]}"
