#!/usr/bin/env bash
# Builds the game (release) and starts it in its staged data folder, the
# working directory it reads its word lists, pictures and sounds from.
# Without a display it runs on a virtual X server, saves a screenshot of the
# window and ends the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/install-deps.sh" build
source "$root/scripts/compiler-cache.sh"
# The release build of CMakePresets.json, the one scripts/test.sh tests.
(cd "$root" && cmake --preset release "${compiler_launcher[@]}" >/dev/null && cmake --build --preset game -j"$(nproc)")

cd "$build/data"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/vorrel"
fi

screenshot="$build/vorrel-screenshot.png"
source "$root/scripts/virtual-display.sh"
game=""
trap 'kill $game 2>/dev/null || true; stop_virtual_display' EXIT
start_virtual_display 1280x720x24
"$build/vorrel" &
game=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Vorrel$' >/dev/null; then
  echo "The game's window did not appear." >&2
  exit 1
fi
sleep 2   # let the start animation run for a moment
import -window root "$screenshot"
kill "$game"
wait "$game" 2>/dev/null || true
echo "No display found: the game ran on a virtual X server; screenshot saved to $screenshot. The game has been ended."
