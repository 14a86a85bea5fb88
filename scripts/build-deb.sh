#!/usr/bin/env bash
# Builds the Debian source and binary packages from this tree, the way
# Debian builds them (dpkg-buildpackage), in a folder of their own:
# dpkg-buildpackage writes its results next to the tree it builds, and the
# source package would take in any build folder lying in the project.
#
#   build-deb.sh OUTDIR [dpkg-buildpackage option...]
#
# OUTDIR receives the .dsc, source tarball, .deb files, .buildinfo and
# .changes; the tree is copied (every file git knows or would add, with the
# working copy's changes) to OUTDIR/vorrel-VERSION and built there.
# DEB_BUILD_OPTIONS=nocheck (with -Pnocheck) leaves out the build's tests.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUTDIR [dpkg-buildpackage option...]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
shift
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
tree="$out/vorrel-$version"
rm -rf "$tree"
mkdir -p "$tree"
out=$(cd "$out" && pwd)
tree="$out/vorrel-$version"
(cd "$root" && git ls-files -z --cached --others --exclude-standard \
   | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done \
   | tar --null -T - -cf -) | tar -xf - -C "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc "$@")
