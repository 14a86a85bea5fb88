#!/usr/bin/env bash
# Takes the README's screenshots of the real program on a virtual X server:
# the start panel mid-animation, a game in progress with wrong letters and a
# stage picture, the same game at a device pixel ratio of 2, with its TRY!
# sign before and after the first try (built in, then read from its file),
# and the game on a dark desktop (qt6ct's dark colour scheme "darker").
# Usage: scripts/screenshots.sh [build folder] [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute, because the game runs from inside its data folder.
build=$(cd "${1:-$root/build}" && pwd)
out="${2:-$root/docs}"
mkdir -p "$out"
source "$root/scripts/virtual-display.sh"
# A dark desktop's settings, in a folder of their own.
dark=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$dark"' EXIT
mkdir -p "$dark/qt6ct"
cat >"$dark/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
EOF
cmake --build "$build" --target vorrel vorrel_data -j"$(nproc)" >/dev/null

# The game's environment beyond its scale: empty for the desktop's own look.
desktop=()

shoot() {   # scale, screen size, then screenshot names
  local scale=$1 screen=$2 panel=$3 game=$4 try=${5:-}
  start_virtual_display "${screen}x24"
  openbox >/dev/null 2>&1 &
  local wm=$! waited=0
  # A window mapped while the manager starts may stay unmanaged and unmapped.
  until xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; do
    ((++waited < 300)) || { echo "The window manager did not start." >&2; exit 1; }
    sleep 0.1
  done
  (cd "$build/data" && env ${desktop[@]+"${desktop[@]}"} QT_SCALE_FACTOR="$scale" PULSE_SERVER=unix:/nonexistent \
    "$build/vorrel") &
  local app=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Vorrel$' | head -n 1)
  [ -n "$window" ] || { echo "The game's window did not appear." >&2; exit 1; }
  local geometry
  geometry=$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print w"x"h"+"x"+"y}')
  sleep 3.3   # mid-animation: the post and beam are up
  [ -n "$panel" ] && import -window root -crop "$geometry" "$out/$panel"
  xdotool type --delay 40 "Ans"
  xdotool key Return
  sleep 1
  # The try button's area (16, 272) 209 x 137, in device pixels.
  local x=${geometry#*+} area
  local y=${x#*+}
  x=${x%%+*}
  area="$((209 * scale))x$((137 * scale))+$((x + 16 * scale))+$((y + 272 * scale))"
  [ -n "$try" ] && import -window root -crop "$area" +repage "$out/.try-before.png"
  for letter in Q X E Y Z J W; do
    xdotool type "$letter"
    xdotool key Return
    sleep 0.3
  done
  import -window root -crop "$geometry" "$out/$game"
  if [ -n "$try" ]; then
    import -window root -crop "$area" +repage "$out/.try-after.png"
    convert "$out/.try-before.png" "$out/.try-after.png" -background white -splice 16x0 +append -chop 16x0 "$out/$try"
    rm -f "$out/.try-before.png" "$out/.try-after.png"
  fi
  kill "$app" "$wm" 2>/dev/null || true
  wait "$app" "$wm" 2>/dev/null || true
  stop_virtual_display
}

shoot 1 1280x720 start-panel.png game.png
shoot 2 2400x1400 "" game-2x.png try-2x.png
desktop=(XDG_CONFIG_HOME="$dark" QT_QPA_PLATFORMTHEME=qt6ct)
shoot 1 1280x720 "" game-dark.png
echo "Screenshots written to $out"
