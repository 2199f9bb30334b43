#!/usr/bin/env bash
# The manual pages must render without a single warning, as man shows them
# and as groff checks them.
# Usage: lint_pages.sh <page>...
set -uo pipefail
if ! command -v man >/dev/null || ! command -v groff >/dev/null; then
  echo "man or groff missing (apt-get install man-db groff-base): skipped"
  exit 77
fi
status=0
for page in "$@"; do
  warnings=$( { MANWIDTH=80 man --warnings -l "$page" >/dev/null; } 2>&1; groff -man -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
done
exit "$status"
