#!/usr/bin/env bash
# plugin-host (the command given, with its launcher if any) without a command prints its usage, in the system's own words, and exits 2.
set -uo pipefail
usage=$("$@" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || { echo "exit status $status, expected 2"; exit 1; }
grep -q -- "--plugin PATH       load this plug-in" <<<"$usage" || { echo "usage without --plugin:"; echo "$usage"; exit 1; }
if grep -qi "deliverable" <<<"$usage"; then echo "usage says deliverable:"; echo "$usage"; exit 1; fi
