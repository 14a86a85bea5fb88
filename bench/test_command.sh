#!/usr/bin/env bash
# Times the test command (scripts/test.sh) as a developer meets it: on a
# fresh clone of this repository's HEAD (committed work only), with the
# compiler cache warm, against its goal of 10 minutes; and the fast set
# (ctest -L fast) in the clone's built release tree, against its goal of 2
# minutes. The cache is warmed by a full run of the test command in a first
# clone, at another path than the clone that is timed.
#
#   bench/test_command.sh            warm the cache, then time a second clone
#   bench/test_command.sh --warm     the cache is warm already: time one clone
#   bench/test_command.sh --cold     time one clone with an empty cache of its own
#
# Runs as the test command does (it builds and checks the Debian packages
# and tests them installed in throwaway Debian systems, made once a week and
# kept in the user's cache). Prints the figures; exits 1 when one is over
# its goal. Times on a machine that other work shares are longer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
case $mode in
  "" | --warm | --cold) ;;
  *) echo "usage: $0 [--warm|--cold]" >&2; exit 2 ;;
esac
goal_test=600
goal_fast=120
work=$(mktemp -d "${TMPDIR:-/tmp}/vorrel-test-command.XXXXXX")
# Removed at the end, unless a run failed: its clone and log are kept.
keep=false
trap '$keep || rm -rf "$work"' EXIT

# clone_and_test FOLDER: a fresh clone of HEAD, tested; its time in `took`.
clone_and_test() {
  git clone --quiet "$root" "$1"
  local start=$SECONDS
  (cd "$1" && bash scripts/test.sh) >"$1.log" 2>&1 || { tail -n 40 "$1.log" >&2; echo "the test command failed: $1.log (kept)" >&2; keep=true; exit 1; }
  took=$((SECONDS - start))
  sed -n '/^== Done in/,$p' "$1.log"
}

if [ "$mode" = --cold ]; then
  export CCACHE_DIR="$work/empty-cache"
  mkdir -p "$CCACHE_DIR"
elif [ -z "$mode" ]; then
  echo "== Warming the compiler cache: the test command in a first clone"
  clone_and_test "$work/first"
  echo "(warming run: $took s)"
fi

echo "== The test command in a fresh clone${mode:+ ($mode)}"
clone="$work/second/at/another/depth"
mkdir -p "$(dirname "$clone")"
clone_and_test "$clone"
test_seconds=$took

echo "== The fast set in that clone's release build"
start=$SECONDS
ctest --test-dir "$clone/build" -L fast -j"$(nproc)" >"$work/fast.log" 2>&1 \
  || { cat "$work/fast.log" >&2; keep=true; exit 1; }
fast_seconds=$((SECONDS - start))

status=0
report() { # report WHAT SECONDS GOAL
  local verdict="within the goal of $3 s"
  if [ "$mode" = --cold ]; then
    verdict="the goal of $3 s is for a warm cache"
  elif [ "$2" -gt "$3" ]; then
    verdict="OVER the goal of $3 s"
    status=1
  fi
  printf '%-40s %5d s, %s\n' "$1" "$2" "$verdict"
}
report "test command, fresh clone${mode:+ $mode}:" "$test_seconds" "$goal_test"
report "fast set (ctest -L fast):" "$fast_seconds" "$goal_fast"
exit "$status"
