#!/usr/bin/env bash
# Installs the packages into the Debian system this runs in (a throwaway
# copy, as root), checks the installed manual pages, then removes and purges
# them, and fails unless each step leaves what it should: the program and its
# data while installed, none of their files after the removal, and after the
# purge the system's files exactly as they were before the install.
#
#   install_remove_purge.sh PROGRAM.deb DATA.deb
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM.deb DATA.deb" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Every file and folder of the system, but those that change by themselves or
# only record what the package manager did (its status, logs and caches).
files() {
  find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /var/lib/dpkg -o -path /var/log \
    -o -path /var/cache -o -path /var/tmp \) -prune -o -print | sort
}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
files >"$scratch/before"

echo "== install"
dpkg --install "$@"
[ -x /usr/games/vorrel ] || fail "no /usr/games/vorrel after the install"
[ -f /usr/share/vorrel/makkelijkewoordjes.txt ] || fail "no word list in /usr/share/vorrel after the install"
"$here/check_manpage.sh" /usr/share/man/man6/vorrel.6.gz /usr/share/man/nl/man6/vorrel.6.gz \
  || fail "the installed manual pages"
dpkg-query -L vorrel vorrel-data | sort -u >"$scratch/owned"

echo "== remove"
dpkg --remove vorrel vorrel-data
# A removed package keeps only its configuration files, and these packages
# have none.
while IFS= read -r path; do
  [ -d "$path" ] || [ ! -e "$path" ] || fail "$path is still there after the removal"
done <"$scratch/owned"

echo "== purge"
# What the removal left (configuration files) goes now; a package with none
# is gone already.
left=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' vorrel vorrel-data 2>/dev/null | awk '$1 == "rc" { print $2 }' || true)
[ -z "$left" ] || dpkg --purge $left
if dpkg-query -W vorrel vorrel-data >/dev/null 2>&1; then
  fail "dpkg still knows the packages after the purge"
fi
files >"$scratch/after"
if ! diff -u "$scratch/before" "$scratch/after" >"$scratch/diff"; then
  fail "the purge left the system other than the install found it:"
  grep '^[-+]/' "$scratch/diff" >&2
fi
[ "$failed" -eq 0 ] && echo "installed, removed and purged cleanly"
exit "$failed"
