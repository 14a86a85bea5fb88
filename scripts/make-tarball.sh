#!/usr/bin/env bash
# Makes the upstream release tarball of a commit: vorrel-VERSION.tar.xz,
# VERSION being the project's version in that commit's CMakeLists.txt,
# holding the commit's files under vorrel-VERSION/ but the Debian packaging
# (export-ignore in .gitattributes). The same commit gives the same bytes
# every time: git archive writes the commit's time and id and fixed owners,
# the file modes come from a fixed umask, and xz runs in one thread.
#
#   make-tarball.sh OUTDIR [COMMIT]     (default: HEAD)
#
# Prints the tarball's path.
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 OUTDIR [COMMIT]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
commit=$(git -C "$root" rev-parse --verify "${2:-HEAD}^{commit}")
version=$(git -C "$root" show "$commit:CMakeLists.txt" \
  | sed -n '/^project(vorrel/,/)/s/.*VERSION \([0-9][0-9.]*\).*/\1/p' | head -n 1)
[ -n "$version" ] || { echo "$0: no project version in $commit's CMakeLists.txt" >&2; exit 1; }
mkdir -p "$out"
tarball="$(cd "$out" && pwd)/vorrel-$version.tar.xz"
git -C "$root" -c tar.umask=0022 archive --format=tar --prefix="vorrel-$version/" "$commit" \
  | xz -6 --threads=1 -c >"$tarball.part"
mv "$tarball.part" "$tarball"
echo "$tarball"
