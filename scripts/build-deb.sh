#!/usr/bin/env bash
# Builds the Debian source and binary packages the way a distribution takes
# the project: the upstream tarball (scripts/make-tarball.sh) unpacked, this
# tree's debian/ put into it, and dpkg-buildpackage run there, in a folder
# of its own (dpkg-buildpackage writes its results next to the tree).
#
#   build-deb.sh OUTDIR [dpkg-buildpackage option...]
#
# The tarball is made of this tree as it is: every file git knows or would
# add, with the working copy's changes (a tree the same as the last
# commit's gives that commit's release tarball, byte for byte). OUTDIR
# receives it (vorrel-VERSION.tar.xz, and as vorrel_VERSION.orig.tar.xz),
# the unpacked tree vorrel-VERSION/, the .dsc, the Debian tarball, the .deb
# files, .buildinfo and .changes. DEB_BUILD_OPTIONS=nocheck (with
# -Pnocheck) leaves out the build's tests.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUTDIR [dpkg-buildpackage option...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree="$out/vorrel-$upstream"
rm -rf "$tree"

# The working copy as a commit of its own (written to the object store,
# named by no branch), dated as the last one, so that the same files give
# the same tarball.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$(git -C "$root" rev-parse --path-format=absolute --git-path index)" "$scratch/index"
GIT_INDEX_FILE="$scratch/index" git -C "$root" add -A
tree_id=$(GIT_INDEX_FILE="$scratch/index" git -C "$root" write-tree)
commit=HEAD
if [ "$tree_id" != "$(git -C "$root" rev-parse 'HEAD^{tree}')" ]; then
  date=$(git -C "$root" log -1 --format=%cI HEAD)
  commit=$(GIT_AUTHOR_NAME=build-deb GIT_AUTHOR_EMAIL=build-deb GIT_COMMITTER_NAME=build-deb \
    GIT_COMMITTER_EMAIL=build-deb GIT_AUTHOR_DATE=$date GIT_COMMITTER_DATE=$date \
    git -C "$root" commit-tree "$tree_id" -p HEAD -m "working copy")
fi
tarball=$("$root/scripts/make-tarball.sh" "$out" "$commit")
[ "$(basename "$tarball")" = "vorrel-$upstream.tar.xz" ] \
  || { echo "$0: the tarball $(basename "$tarball") is not of the changelog's version $upstream" >&2; exit 1; }
cp -f "$tarball" "$out/vorrel_$upstream.orig.tar.xz"
tar -xJf "$tarball" -C "$out"
# debian/ as the working copy has it: the files git knows or would add.
(cd "$root" && git ls-files -z --cached --others --exclude-standard -- debian \
   | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
   | tar --null -T - -cf -) | tar -xf - -C "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc "$@")
