#!/usr/bin/env bash
# The installed command `vorrel`, typed in a shell, starts the game in the
# right folder: installed (cmake --install) into a prefix whose path holds a
# space, quotes, a dollar sign, a backquote and a byte that is no UTF-8, and
# started on a virtual X server
#  - by its name on the PATH, from a folder without the game's files: the
#    game runs in the installed data folder and opens without a report;
#  - from a copy of the data folder with word lists of one's own, whose name
#    holds a line break as well: it runs there;
#  - from a folder with only one of the two word lists: the data folder;
#  - through a link to the command elsewhere: the data folder.
# Each time the running program must be the installed one, under its own
# name (its dialogs' title), and its working folder the one expected.
#
#   check_shell_start.sh BUILD_DIR VIRTUAL_DISPLAY_SCRIPT FIRST_LIST SECOND_LIST
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 BUILD_DIR VIRTUAL_DISPLAY_SCRIPT FIRST_LIST SECOND_LIST" >&2; exit 2; }
build=$1 first_list=$3 second_list=$4
source "$2"
work=$(mktemp -d)
game=""
trap '[ -z "$game" ] || kill "$game" 2>/dev/null || true; stop_virtual_display 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/pre fix 'q' \"d\" \$HOME \`b\` "$'\xe9'
cmake --install "$build" --prefix "$prefix" >/dev/null
data="$prefix/share/vorrel"
program="$prefix/libexec/vorrel/vorrel"
[ -x "$prefix/games/vorrel" ] && [ -x "$program" ] && [ -d "$data" ] || fail "the install has no command, program or data folder"

mkdir "$work/empty" "$work/one list" "$work/bin"
teacher="$work/words of "$'our own\n'"class 'b' \$(x)"
cp -r "$data" "$teacher"
printf 'BOOM\nROOS\nVIS\n' >"$teacher/$first_list"
printf 'KAMEEL\nZEBRA\n' >"$teacher/$second_list"
cp "$data/$first_list" "$work/one list/"
ln -s "$prefix/games/vorrel" "$work/bin/vorrel"

start_virtual_display 1280x800x24

# check WHAT FOLDER EXPECTED COMMAND...: runs COMMAND in FOLDER and checks
# that the game it becomes works in EXPECTED.
check() {
  local what=$1 folder=$2 expected=$3 window others i=0
  shift 3
  (cd "$folder" && exec "$@") >"$work/out" 2>&1 &
  game=$!
  # The command replaces itself with the program.
  until [ /proc/$game/exe -ef "$program" ]; do
    i=$((i + 1))
    [ "$i" -le 100 ] && kill -0 "$game" 2>/dev/null || fail "$what: the installed program did not start: $(cat "$work/out")"
    sleep 0.1
  done
  [ /proc/$game/cwd -ef "$expected" ] || fail "$what: the game runs in $(readlink /proc/$game/cwd), not $expected"
  [ "$(cat /proc/$game/comm)" = vorrel ] || fail "$what: the program runs as '$(cat /proc/$game/comm)', not vorrel"
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$game" --name '^Vorrel$' | head -n 1) \
    || fail "$what: the game window did not appear"
  # A report ("File not found." and the like) is a window of the game's own,
  # captioned vorrel.
  sleep 2
  others=$(xdotool search --onlyvisible --pid "$game" --name . | grep -vx "$window" || true)
  [ -z "$others" ] || fail "$what: the game opened with a report: $(for w in $others; do xdotool getwindowname "$w"; done)"
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
  echo "$what: the game runs in the expected folder"
}
check "vorrel from a folder without the game's files" "$work/empty" "$data" \
  env PATH="$prefix/games:$PATH" vorrel
check "vorrel from a copy of the data folder with lists of its own" "$teacher" "$teacher" \
  env PATH="$prefix/games:$PATH" vorrel
check "vorrel from a folder with one of the two lists" "$work/one list" "$data" "$prefix/games/vorrel"
check "vorrel through a link to it" "$work/empty" "$data" "$work/bin/vorrel"
