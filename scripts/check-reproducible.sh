#!/usr/bin/env bash
# Builds the Debian packages of this tree twice, in two folders of different
# depth, under different umask, time zone and locale, and compares the .deb
# files and the upstream tarballs they were built from byte for byte. Prints their SHA-256 sums; exits 1 when any differs.
# It takes two package builds (the build's tests left out): run it by hand
# after a change to the build or the packaging.
#
#   check-reproducible.sh [WORKDIR]     (default: a new temporary folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/vorrel-reproducible.XXXXXX")}
mkdir -p "$work/first" "$work/second/at/another/depth"
export DEB_BUILD_OPTIONS=nocheck
(umask 0022; TZ=UTC LC_ALL=C.UTF-8 \
   "$root/scripts/build-deb.sh" "$work/first" -b -Pnocheck >"$work/first.log" 2>&1) \
  || { echo "first build failed: $work/first.log" >&2; exit 2; }
sleep 61   # a minute later, so a recorded build time would show
(umask 0002; TZ=Pacific/Chatham LC_ALL=C \
   "$root/scripts/build-deb.sh" "$work/second/at/another/depth" -b -Pnocheck >"$work/second.log" 2>&1) \
  || { echo "second build failed: $work/second.log" >&2; exit 2; }

status=0
for first in "$work"/first/*.deb "$work"/first/*.orig.tar.*; do
  name=$(basename "$first")
  second="$work/second/at/another/depth/$name"
  if [ ! -e "$second" ]; then
    echo "$name: missing in the second build" >&2
    status=1
  elif cmp -s "$first" "$second"; then
    sha256sum "$first" | sed "s|  .*|  $name|"
  else
    echo "$name: the two builds differ" >&2
    command -v diffoscope >/dev/null && diffoscope "$first" "$second" >&2 || true
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "reproducible: both builds gave the same packages ($work)"
exit "$status"
