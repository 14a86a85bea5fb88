#!/usr/bin/env bash
# Formats manual pages as a reader's terminal would (80 columns) and fails on
# any warning from man or groff, or on a page that does not format as one.
#
#   check_manpage.sh PAGE...     (plain or compressed)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 PAGE..." >&2; exit 2; }
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
failed=0
for page in "$@"; do
  if ! text=$(MANWIDTH=80 man --warnings -l "$page" 2>"$warnings"); then
    echo "$page: man failed" >&2
    failed=1
  fi
  if [ -s "$warnings" ]; then
    echo "$page: warnings:" >&2
    cat "$warnings" >&2
    failed=1
  fi
  if ! grep -q '^VORREL(6)' <<<"$text"; then
    echo "$page: no page header in the formatted text" >&2
    failed=1
  fi
  if (( $(wc -L <<<"$text") > 80 )); then
    echo "$page: a line is wider than 80 columns" >&2
    failed=1
  fi
done
exit "$failed"
