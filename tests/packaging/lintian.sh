#!/usr/bin/env bash
# Runs Debian's package checker on the game's package that cpack made in the
# build folder and fails on any error or warning (information tags are
# printed, not counted). The debug-symbols package is left out: CPack writes
# its md5sums with the staging path and gives it no copyright or changelog.
#
#   lintian.sh BUILD_DIR PROGRAM    exits 77 when there is no package as new as PROGRAM
set -euo pipefail
build=$1
program=$2
package=$(ls -t "$build"/vorrel_*.deb 2>/dev/null | head -n 1) || true
if [ -z "$package" ] || [ "$package" -ot "$program" ]; then
  echo "no Debian package as new as the program in $build: build one with cpack to run this test"
  exit 77
fi
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 1
fi
echo "lintian $package"
lintian --fail-on error,warning --display-info "$package"
