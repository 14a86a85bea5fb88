#!/usr/bin/env bash
# The upstream tarball of the last commit (scripts/make-tarball.sh), made
# twice, under another umask and time zone and into a folder elsewhere,
# gives the same bytes; it is named for the project's version and holds
# exactly the commit's files under vorrel-VERSION/, but debian/.
#
#   check_tarball.sh SOURCE_DIR VERSION
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR VERSION" >&2; exit 2; }
source=$1 version=$2
# (An unpacked tarball inside another checkout is no checkout of its own.)
top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null || true)
if [ -z "$top" ] || [ ! "$top" -ef "$source" ] || ! git -C "$source" rev-parse --verify -q HEAD >/dev/null; then
  echo "SKIPPED: $source is no git checkout (the tarball is made of a commit)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
first=$(umask 0022; TZ=UTC "$source/scripts/make-tarball.sh" "$work/first")
second=$(umask 0077; TZ=Pacific/Chatham "$source/scripts/make-tarball.sh" "$work/second/at/another/depth" HEAD)
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
[ "$(basename "$first")" = "vorrel-$version.tar.xz" ] || fail "the tarball is named $(basename "$first")"
cmp -s "$first" "$second" || fail "two tarballs of one commit differ"
tar -tJf "$first" | sed -n "s|^vorrel-$version/||p" | grep -v '/$' | sed '/^$/d' | sort >"$work/listed"
git -C "$source" ls-tree -r --name-only HEAD | grep -v '^debian/' | sort >"$work/committed"
diff -u "$work/committed" "$work/listed" >"$work/diff" \
  || { fail "the tarball's files are not the commit's without debian/:"; grep '^[-+][^-+]' "$work/diff" >&2; }
grep -q '^debian/' "$work/listed" && fail "the tarball holds debian/"
[ "$failed" -eq 0 ] || exit 1
echo "$(basename "$first"): $(wc -l <"$work/listed") files, no debian/, the same bytes twice ($(sha256sum <"$first" | cut -c1-16))"
