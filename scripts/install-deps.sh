#!/usr/bin/env bash
# Installs the Debian packages of the groups named (build, test, bench,
# maintainer: see scripts/debian-packages.txt), asking apt only when
# something is missing.
#
#   install-deps.sh GROUP...     (no group: every group)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"
[ $# -gt 0 ] || set -- $(sed -n 's/^\[\(.*\)\]$/\1/p' "$list")

wanted=()
for group in "$@"; do
  grep -qx "\[$group\]" "$list" || { echo "$0: no group [$group] in $list" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(
    awk -v group="[$group]" '/^\[/ { inside = ($0 == group); next }
                             inside && !/^#/ && NF { print $1 }' "$list")
done

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
"$here/apt-get.sh" update -q
"$here/apt-get.sh" install -y -q --no-install-recommends "${missing[@]}"
