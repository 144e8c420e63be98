#!/usr/bin/env bash
# The project speaks of plug-ins: no tracked file calls one a "deliverable".
set -uo pipefail
cd "$1"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing to check"
  exit 0
fi
# The checks that look for the word name it.
if git grep -n -i -I "deliverable" -- . ':!cmake/plug_in_words.sh' ':!host/tests/cli_usage.sh'; then
  echo "say plug-in where these lines say deliverable"
  exit 1
fi
