#!/usr/bin/env bash
# Starts the program without a display it can open, as a terminal user
# might: with no display named at all, and with DISPLAY naming an X server
# that is not there. Each must end as such a user should see it: status 1,
# one line on standard error saying what is missing and that a graphical
# desktop is needed, nothing on standard output, and no core dump (Qt's
# abort would give status 134).
#
#   check_no_display.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A display number with neither an X socket nor a lock file has no server.
dead=93
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

failed=0
# check WHAT LINE ENV-ARGUMENT...: runs the program under env with those
# arguments; LINE is what it must print.
check() {
  local what=$1 line=$2 status=0 lines bad=0
  shift 2
  (cd "$work" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$program" \
     >"$work/out" 2>"$work/err" </dev/null) || status=$?
  [ "$status" -eq 1 ] || { echo "$what: exit status $status, expected 1" >&2; bad=1; }
  [ ! -s "$work/out" ] || { echo "$what: standard output is not empty:" >&2; cat "$work/out" >&2; bad=1; }
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq 1 ] || { echo "$what: $lines lines on standard error, expected 1:" >&2; cat "$work/err" >&2; bad=1; }
  [ "$(cat "$work/err")" = "vorrel: $line; het spel heeft een grafisch bureaublad nodig." ] \
    || { echo "$what: expected the line about $line, got: $(cat "$work/err")" >&2; bad=1; }
  [ "$bad" -eq 1 ] && failed=1 || echo "$what: $(cat "$work/err")"
}
check "no display" "geen beeldscherm gevonden (DISPLAY en WAYLAND_DISPLAY zijn niet ingesteld)" -u DISPLAY
check "DISPLAY=:$dead, no server there" "geen beeldscherm gevonden (de X-server uit DISPLAY reageert niet)" \
  DISPLAY=":$dead"
exit "$failed"
