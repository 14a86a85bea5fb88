#!/usr/bin/env bash
# Runs Debian's package checker on everything a package build uploads (the
# source package, the game and its debug symbols, named by the .changes),
# with every tag shown, and fails on any error or warning. The information
# and pedantic tags that remain are explained in the README.
#
#   lintian.sh CHANGES
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 CHANGES" >&2; exit 2; }
echo "lintian -I -E --pedantic $(basename "$1")"
# lintian leaves some of its scratch files behind: they go with this folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 143' TERM
TMPDIR=$scratch lintian -I -E --pedantic --fail-on error,warning "$1"
