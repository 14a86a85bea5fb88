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
# Without a session bus (none on a machine without a desktop), the game's
# accessibility bridge would have D-Bus start one for the X display
# (dbus-launch --autolaunch, where dbus-x11 is installed), which outlives
# the game and writes ~/.dbus/. The game gets a bus of its own instead,
# which ends with it, as a desktop session gives it one.
bus=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ] \
  && command -v dbus-run-session >/dev/null; then
  bus=(dbus-run-session --)
fi
game=""
# The game runs in a process group of its own (with its bus, if any): it
# ends with everything it started.
trap '[ -z "$game" ] || kill -TERM -- "-$game" 2>/dev/null || true; stop_virtual_display' EXIT
start_virtual_display 1280x720x24
setsid "${bus[@]}" "$build/vorrel" &
game=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Vorrel$' >/dev/null; then
  echo "The game's window did not appear." >&2
  exit 1
fi
sleep 2   # let the start animation run for a moment
import -window root "$screenshot"
kill -TERM -- "-$game"
wait "$game" 2>/dev/null || true
game=""
echo "No display found: the game ran on a virtual X server; screenshot saved to $screenshot. The game has been ended."
