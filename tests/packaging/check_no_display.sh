#!/usr/bin/env bash
# Starts the program without any display and checks that it ends as a
# terminal user should see it: status 1, one line on standard error naming
# what is missing and that a graphical desktop is needed, nothing on
# standard output, and no core dump (Qt's abort would give status 134).
#
#   check_no_display.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" \
   >"$work/out" 2>"$work/err" </dev/null) || status=$?
failed=0
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1" >&2; failed=1; }
[ ! -s "$work/out" ] || { echo "standard output is not empty:" >&2; cat "$work/out" >&2; failed=1; }
lines=$(wc -l <"$work/err")
[ "$lines" -eq 1 ] || { echo "$lines lines on standard error, expected 1:" >&2; cat "$work/err" >&2; failed=1; }
grep -q 'DISPLAY' "$work/err" && grep -q 'grafisch bureaublad' "$work/err" \
  || { echo "the line does not name DISPLAY and the graphical desktop: $(cat "$work/err")" >&2; failed=1; }
[ "$failed" -eq 0 ] && echo "$(cat "$work/err")"
exit "$failed"
