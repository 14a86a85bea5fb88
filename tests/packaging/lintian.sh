#!/usr/bin/env bash
# Runs Debian's package checker on everything a package build uploads (the
# source package, the game and its debug symbols, named by the .changes),
# with every tag shown, and fails on any error or warning. The information
# and pedantic tags that remain are explained in docs/packaging.md.
#
#   lintian.sh CHANGES
#
# The verdict is read from what the lintian at hand reports, by severity, and
# names no tag but one: a warning that only a newer lintian knows fails the
# check, and a tag that an older lintian does not know cannot break it. The
# one is newer-standards-version, which a lintian older than the policy the
# package follows gives (Debian 12's, which knows policy up to 4.6.2): it says
# that lintian is old, not that the package is wrong.
#
# Run by root, lintian itself runs as nobody (it warns that it should not run
# as root) on a copy of the files the .changes names, which nobody can read.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 CHANGES" >&2; exit 2; }
echo "lintian $(lintian --print-version) -I -E --pedantic $(basename "$1")"
# lintian leaves some of its scratch files behind: they go with this folder.
scratch=$(mktemp -d)
mkdir -p "$scratch/tmp"
trap 'rm -rf "$scratch"' EXIT
trap 'exit 143' TERM
changes=$1
as=()
if [ "$(id -u)" -eq 0 ]; then
  mkdir "$scratch/packages"
  cp "$changes" "$scratch/packages/"
  awk '/^[^ \t]/ { files = ($1 == "Files:") ; next } files && NF == 5 { print $5 }' "$changes" \
    | while read -r file; do cp "$(dirname "$changes")/$file" "$scratch/packages/"; done
  changes=$scratch/packages/$(basename "$changes")
  chmod 755 "$scratch"
  chown -R nobody:nogroup "$scratch/tmp"
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent)
  # lintian goes back to the folder it started in, which root's home may
  # keep from nobody.
  cd "$scratch"
fi
status=0
TMPDIR=$scratch/tmp "${as[@]}" lintian -I -E --pedantic --fail-on none "$changes" >"$scratch/tags" 2>&1 || status=$?
cat "$scratch/tags"
# Status 0 is any verdict, as --fail-on none asks; anything else is lintian
# itself failing (an unreadable package, a broken installation).
if [ "$status" -ne 0 ]; then
  echo "lintian failed (exit status $status)" >&2
  exit 1
fi
count() { grep -c "^$1: " "$scratch/tags" || true; }
errors=$(count E)
accepted=$(grep -c '^W: [^:]*: newer-standards-version ' "$scratch/tags" || true)
warnings=$(($(count W) - accepted))
echo "lintian: $errors errors, $warnings warnings (and $accepted newer-standards-version), $(count I) information, $(count P) pedantic, $(count X) experimental"
[ "$errors" -eq 0 ] && [ "$warnings" -eq 0 ]
