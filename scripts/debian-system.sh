#!/usr/bin/env bash
# Makes a minimal Debian system of one release for one purpose with
# mmdebstrap from Debian's archive, keeps it as a tarball in the user's cache
# (XDG_CACHE_HOME, else ~/.cache: vorrel/debian/), and prints the tarball's
# path. A tarball is made again once it is a week old; where the archive
# cannot be reached then, the old one is used with a warning.
#
#   debian-system.sh RELEASE PURPOSE [DEPENDS...]
#
#   RELEASE  bookworm, trixie, sid (any suite the archive has)
#   PURPOSE  build  a build daemon's system (mmdebstrap --variant=buildd)
#                   with the source package's Build-Depends, ccache and a
#                   build user (uid 1000, "builder", HOME /nonexistent)
#            lint   lintian and appstreamcli of that release
#            test   what the installed-package tests need: the Depends of
#                   debian/tests/control, the manual-page tools, and
#                   autopkgtest to run them inside
#            fresh  a newcomer's machine: mmdebstrap's default system (the
#                   required and important packages) with git, sudo and
#                   ca-certificates, and apt configured as Debian ships it
#                   (recommends on); scripts/fresh-system.sh runs the README's
#                   commands in it
#   DEPENDS  more packages, in Depends syntax ("libqt6widgets6 (>= 6.4)"), so
#            that a test system already holds what the package under test
#            depends on
#
# Exit status 3: the packages cannot be installed from the archive as it is
# now (for unstable in the middle of a transition) and no older tarball
# exists. Messages go to standard error, the path alone to standard output.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 RELEASE PURPOSE [DEPENDS...]" >&2; exit 2; }
# mmdebstrap and its hooks run chroot, which an ordinary user's login shell
# does not find (its PATH has no sbin folder).
PATH=$PATH:/usr/sbin:/sbin
root=$(cd "$(dirname "$0")/.." && pwd)
release=$1
purpose=$2
shift 2
mirror=${VORREL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
max_age_days=7

# A package relation field of a deb822 file, folded onto one line.
field() { # FILE FIELD
  awk -v want="$2" '
    /^[^ \t]/ { inside = (tolower($1) == tolower(want) ":") }
    inside { sub("^" want ":", ""); printf "%s ", $0 }' "$1"
}
# Every package named in a Depends line of debian/tests/control, except the
# ones the source package builds (installed from the build's own files).
test_depends() {
  awk '/^Depends:/ { sub(/^Depends:/, ""); print }' "$root/debian/tests/control" \
    | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v -e '^vorrel' -e '^@' -e '^$' | sort -u | paste -sd, -
}

variant=apt
depends=()
case $purpose in
  build)
    variant=buildd
    depends=("$(field "$root/debian/control" Build-Depends | sed 's/, *$//')" ccache) ;;
  lint) depends=(lintian appstream) ;;
  test) depends=("$(test_depends)" man-db groff-base autopkgtest dpkg-dev) ;;
  fresh) variant=debootstrap; depends=(git sudo ca-certificates) ;;
  *) echo "$0: unknown purpose $purpose (build, lint, test, fresh)" >&2; exit 2 ;;
esac
depends+=("$@")
spec=$(printf '%s\n' "$release" "$variant" "${depends[@]}")
# The name holds a digest of what the system holds: a changed Build-Depends
# makes a new system instead of building in an old one.
digest=$(sha256sum <<<"$spec" | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorrel/debian
mkdir -p "$cache"
tarball="$cache/$release-$purpose-$digest.tar"
log="$cache/$release-$purpose-$digest.log"

# One maker at a time for each system: a second run waits for the first one's
# tarball instead of making it again.
exec 8>"$tarball.lock"
flock 8

fresh() { [ -f "$tarball" ] && [ -n "$(find "$tarball" -mtime -"$max_age_days" 2>/dev/null)" ]; }
if fresh; then
  echo "$tarball"
  exit 0
fi

echo "Making a $release system for $purpose with mmdebstrap (log: $log)" >&2
started=$SECONDS
status=0
# Release files carry a Valid-Until date that an archive's copy can be past;
# the packages are still checked against the archive's signatures. The
# packages are installed by apt-get satisfy, which reads relations as
# Build-Depends are read (versions, alternatives, build profiles, :any).
# The downloaded packages stay until the last step, so the log tells what
# making the system fetched.
hooks=(--customize-hook="chroot \"\$1\" apt-get satisfy -y -q $(printf %q "$(IFS=,; echo "${depends[*]}")")"
       --customize-hook='echo "downloaded: $(du -sm "$1/var/cache/apt/archives" | cut -f1) MiB of packages"'
       --customize-hook='chroot "$1" apt-get clean')
if [ "$purpose" = build ]; then
  hooks+=(--customize-hook='echo "builder:x:1000:1000:Build user:/nonexistent:/bin/sh" >>"$1/etc/passwd"'
          --customize-hook='echo "builder:x:1000:" >>"$1/etc/group"'
          --customize-hook='mkdir -p "$1/build" && chown 1000:1000 "$1/build"')
fi
# A newcomer's system keeps apt's own settings (mmdebstrap writes the
# options it is given into the system).
# It also has the archive's updates and security updates, as an installed
# Debian 12 or 13 has.
aptopts=(--aptopt='Acquire::Check-Valid-Until "false"' --aptopt='APT::Install-Recommends "false"')
sources=("$mirror")
if [ "$purpose" = fresh ]; then
  aptopts=()
  if [ "$release" != sid ] && [ "$release" != unstable ] && [ "$mirror" = http://deb.debian.org/debian ]; then
    sources=("deb $mirror $release main" "deb $mirror $release-updates main"
             "deb $mirror-security $release-security main")
  fi
fi
mmdebstrap --variant="$variant" --format=tar --skip=essential/unlink \
  "${aptopts[@]}" \
  "${hooks[@]}" "$release" "$tarball.new" "${sources[@]}" </dev/null \
  >"$log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  mv "$tarball.new" "$tarball"
  # Older systems of the same release and purpose (another package set),
  # with their logs and locks.
  find "$cache" -maxdepth 1 -name "$release-$purpose-*" ! -name "$release-$purpose-$digest.*" -delete
  echo "Made $(basename "$tarball") in $((SECONDS - started)) s ($(du -m "$tarball" | cut -f1) MiB," \
    "$(sed -n 's/^downloaded: //p' "$log")) " >&2
  echo "$tarball"
  exit 0
fi
rm -f "$tarball.new"
if [ -f "$tarball" ]; then
  echo "warning: could not make a new $release system for $purpose (the archive may be out of reach:" \
    "$log); using the one made $(date -u -r "$tarball" '+%Y-%m-%d %H:%M UTC')" >&2
  tail -n 5 "$log" | sed 's/^/  /' >&2
  echo "$tarball"
  exit 0
fi
tail -n 20 "$log" >&2
if grep -qE 'Unable to (correct problems|satisfy dependencies)|unmet dependencies|held broken packages' "$log"; then
  # apt names each relation it cannot meet ("Depends: X but it is not
  # installable"): those are the cause, whatever asked for them.
  unmet=$(grep -oE '(Depends|Conflicts|Breaks): .* but .*' "$log" | sort -u | sed 's/^/  /')
  echo "$0: $release's archive, as it is now, cannot give the $purpose system what it needs${unmet:+:}" >&2
  [ -z "$unmet" ] || echo "$unmet" >&2
  exit 3
fi
echo "$0: could not make a $release system for $purpose: $log" >&2
exit 1
