#!/usr/bin/env bash
# Checks examples.list against the examples folder: every NAME.rbs there is listed, once,
# and every listed NAME has its script and its expected output tests/NAME.out; an expected
# output of Wine's, tests/wine/NAME.out, is a listed example's, and the README's table of
# Wine's differences explains it.
#   example_list.sh EXAMPLES_FOLDER
set -euo pipefail
examples=$1
source "$(dirname "$0")/listed_examples.sh"

status=0
listed=$(listed_examples "$examples/examples.list")
for script in "$examples"/*.rbs; do
  name=$(basename "$script" .rbs)
  grep -qx "$name" <<<"$listed" || { echo "$name.rbs is not in examples.list"; status=1; }
done
for name in $(sort <<<"$listed" | uniq -d); do
  echo "$name is listed more than once"
  status=1
done
for name in $listed; do
  for file in "$name.rbs" "tests/$name.out"; do
    [ -f "$examples/$file" ] || { echo "$name is listed but $file is missing"; status=1; }
  done
done
readme=$examples/../README.md
for wine in "$examples"/tests/wine/*.out; do
  [ -e "$wine" ] || continue
  name=$(basename "$wine" .out)
  grep -qx "$name" <<<"$listed" || { echo "tests/wine/$name.out is no listed example's"; status=1; }
  grep -q "^| \`$name\` |" "$readme" || { echo "the README's table does not explain tests/wine/$name.out"; status=1; }
done
exit $status
