#!/usr/bin/env bash
# Builds the Debian packages from this tree and tests them, without
# installing anything into the machine's own system:
#  - lintian and the check of how the packages are split (beside the rest);
#  - in a throwaway system of the Debian release this machine runs (read from
#    /etc/os-release; scripts/debian-system.sh RELEASE test, unpacked by
#    scripts/debian-chroot.sh), where what the packages built here depend on
#    can be installed: install, check the installed manual pages, remove and
#    purge, leaving the system as it was;
#  - the package's own installed-package tests (debian/tests), run by
#    autopkgtest in another throwaway copy of that system.
# The throwaway systems need root or, for an ordinary user, user namespaces
# with subordinate IDs; without them those two steps say why they are
# skipped, and the rest still runs.
#
#   package-tests.sh OUTDIR     (the packages and logs: OUTDIR/deb/, OUTDIR/*.log)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=$(nproc)

# Built once, without the build's tests: the test command runs the same
# tests in its release build, and scripts/release-check.sh runs them in the
# Debian build itself.
deb="$out/deb"
rm -rf "$deb"
echo "Building the packages (log: $out/deb.log)"
DEB_BUILD_OPTIONS=nocheck "$root/scripts/build-deb.sh" "$deb" -Pnocheck -J"$jobs" >"$out/deb.log" 2>&1 \
  || { tail -n 50 "$out/deb.log" >&2; echo "package build failed: $out/deb.log" >&2; exit 1; }
changes=$(ls "$deb"/vorrel_*.changes)
version=$(sed -n 's/^Version: //p' "$changes")
program="$deb/vorrel_${version}_$(dpkg --print-architecture).deb"
data="$deb/vorrel-data_${version}_all.deb"

# lintian and the split check need nothing but the packages: they run in a
# process group of their own beside the throwaway systems, and end with this
# script.
setsid bash -c '"$1" "$3" && "$2" "$3"' checks "$root/tests/packaging/lintian.sh" \
  "$root/tests/packaging/check_packages.sh" "$changes" >"$out/package-checks.log" 2>&1 &
checks_pid=$!
trap 'kill -TERM -- "-$checks_pid" 2>/dev/null || true' EXIT

# The release this machine runs, which the packages were built for.
release=$(. /etc/os-release 2>/dev/null && [ "${ID:-}" = debian ] && echo "${VERSION_CODENAME:-}" || true)
version_id=$(. /etc/os-release 2>/dev/null && echo "${VERSION_ID:-}" || true)
name="Debian ${version_id:-$release} ($release)"
[ -n "$version_id" ] || name="Debian $release"

# skipped REASON: a part that cannot run, said here and in the test
# command's summary.
skipped() {
  echo "SKIPPED: $1"
  [ -z "${VORREL_STEP_NOTES:-}" ] || echo "skipped: $1" >>"$VORREL_STEP_NOTES"
}

failed=0
if [ -z "$release" ]; then
  skipped "the installed-package tests, which run in a throwaway system of the Debian release this machine runs:" \
    "/etc/os-release names no Debian release"
elif ! reason=$("$root/scripts/debian-chroot.sh" --can-run 2>&1); then
  skipped "the installed-package tests, which need a throwaway Debian system: ${reason#*: }"
else
  # The test system holds what the program depends on already, so neither
  # check downloads a package while it runs.
  depends=$(dpkg-deb -f "$program" Depends | tr ',' '\n' | sed 's/^ *//' | grep -v '^vorrel-data ' | paste -sd, -)
  echo "== The installed-package tests run in a throwaway $name system, the release this machine runs"
  status=0
  system=$("$root/scripts/debian-system.sh" "$release" test "$depends") || status=$?
  if [ "$status" -eq 3 ]; then
    echo "package-tests.sh: the packages built here cannot be installed on $name as its archive is now" \
      "(above: what they depend on that it cannot give); this machine may have packages newer than" \
      "its archive's (from backports or a later release)" >&2
    exit 1
  fi
  [ "$status" -eq 0 ] || exit "$status"

  echo "== Install, remove and purge in a throwaway $name system"
  "$root/scripts/debian-chroot.sh" --offline --bind-ro "$deb" /packages --bind-ro "$root/tests/packaging" /check \
    "$system" bash /check/install_remove_purge.sh "/packages/$(basename "$program")" "/packages/$(basename "$data")" \
    || failed=1

  echo "== Installed-package tests (autopkgtest) in a throwaway $name system"
  # autopkgtest runs inside another copy of the system and takes it as its
  # testbed (-- null): autopkgtest-virt-unshare would do the same, but maps
  # the IDs of the user's subordinate ranges, which root has none of. The
  # packages are installed first and autopkgtest is given the source alone:
  # handed the binaries, it would publish them in an apt source of its own
  # for every test (installing them again with apt's deprecated --force-yes)
  # and at the end ask the network-less archive for its package lists.
  dsc=$(basename "$(ls "$deb"/vorrel_*.dsc)")
  "$root/scripts/debian-chroot.sh" --offline --bind-ro "$deb" /packages "$system" sh -c '
    dpkg -i "$1" "$2" >/tmp/install.log 2>&1 || { cat /tmp/install.log; exit 1; }
    autopkgtest --quiet --no-built-binaries "$3" -- null' autopkgtest \
    "/packages/$(basename "$program")" "/packages/$(basename "$data")" "/packages/$dsc" || failed=1
fi

checks=0
wait "$checks_pid" || checks=$?
cat "$out/package-checks.log"
[ "$checks" -eq 0 ] || { echo "package checks failed: $out/package-checks.log" >&2; failed=1; }
exit "$failed"
