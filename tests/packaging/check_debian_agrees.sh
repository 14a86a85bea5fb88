#!/usr/bin/env bash
# What debian/ must write again agrees with the one place it is written:
# - the home page (the build's): debian/control's Homepage; every address
#   in debian/watch lies below it; debian/upstream/metadata's Bug-Database
#   and Repository-Browse are the metainfo's bug tracker and source links,
#   and its Repository lies below the home page;
# - the application id (the build's): any id of its domain in debian/ is it;
# - the maintainer, whom only debian/ names: every name and address in
#   debian/ (the changelog's entries, the copyright file's contact) is the
#   Maintainer's, and the copyright file names that one holder throughout.
# A tree without debian/ (the upstream tarball) has nothing to compare.
#
#   check_debian_agrees.sh DEBIAN_DIR HOMEPAGE APP_ID METAINFO
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 DEBIAN_DIR HOMEPAGE APP_ID METAINFO" >&2; exit 2; }
debian=$1 homepage=$2 app_id=$3 metainfo=$4
if [ ! -d "$debian" ]; then
  echo "SKIPPED: this tree has no debian/ (as the upstream tarball has none)"
  exit 77
fi
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

homepage_of_control=$(sed -n 's/^Homepage: *//p' "$debian/control")
[ "$homepage_of_control" = "$homepage" ] \
  || fail "debian/control's Homepage is '$homepage_of_control', the home page $homepage"
link() { sed -n "s|.*<url type=\"$1\">\([^<]*\)</url>.*|\1|p" "$metainfo"; }
field() { sed -n "s/^$1: *//p" "$debian/upstream/metadata"; }
[ -n "$(link bugtracker)" ] && [ "$(field Bug-Database)" = "$(link bugtracker)" ] \
  || fail "debian/upstream/metadata's Bug-Database '$(field Bug-Database)' is not the metainfo's bug tracker '$(link bugtracker)'"
[ -n "$(link vcs-browser)" ] && [ "$(field Repository-Browse)" = "$(link vcs-browser)" ] \
  || fail "debian/upstream/metadata's Repository-Browse '$(field Repository-Browse)' is not the metainfo's source link '$(link vcs-browser)'"
below() { [ "${1#"$homepage"}" != "$1" ] && [ -n "${1#"$homepage"}" ]; }
below "$(field Repository)" || fail "debian/upstream/metadata's Repository '$(field Repository)' is not below $homepage"
watched=$(grep -v '^[[:space:]]*#' "$debian/watch" | grep -oE 'https?://[^[:space:]]+' || true)
[ -n "$watched" ] || fail "debian/watch names no address"
while IFS= read -r address; do
  [ -z "$address" ] || below "$address" || fail "debian/watch looks at $address, not below $homepage"
done <<<"$watched"

domain=${app_id%.*}
while IFS= read -r id; do
  [ -z "$id" ] || [ "$id" = "$app_id" ] || fail "debian/ names the id '$id', the application's is $app_id"
done < <(grep -rhoE "${domain//./\\.}\.[A-Za-z0-9_-]+" "$debian" | sort -u)

maintainer=$(sed -n 's/^Maintainer: *//p' "$debian/control")
[[ $maintainer == *" <"*@*">" ]] || fail "debian/control's Maintainer '$maintainer' has no name and address"
while IFS= read -r person; do
  [ -z "$person" ] || [ "$person" = "$maintainer" ] || fail "debian/ names '$person', the Maintainer is '$maintainer'"
done < <({ sed -n 's/^ -- \(.*>\)  .*/\1/p' "$debian/changelog"
           sed -n 's/^Upstream-Contact: *//p' "$debian/copyright"; } | sort -u)
while IFS= read -r address; do
  [ "$address" = "<${maintainer#*<}" ] || fail "debian/ names the address $address, the Maintainer's is <${maintainer#*<}"
done < <(grep -rhoE '<[^<>[:space:]]+@[^<>[:space:]]+>' "$debian" | sort -u)
holder=${maintainer% <*}
while IFS= read -r named; do
  [ "$named" = "$holder" ] || fail "debian/copyright names the holder '$named', not '$holder'"
done < <(sed -n 's/^Copyright: *[0-9, -]* //p' "$debian/copyright" | sort -u)

[ "$failed" -eq 0 ] || exit 1
echo "debian/ agrees: home page $homepage, id $app_id, maintainer $maintainer"
