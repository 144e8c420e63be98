#!/usr/bin/env bash
# Checks examples.list against the examples folder: every NAME.rbs there is listed, once,
# and every listed NAME has its script and its expected output tests/NAME.out.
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
exit $status
