#!/usr/bin/env bash
# Runs scripts/demo against an existing build, on FOLDER, with a home folder of its own and
# no XDG settings, and checks what can be known of its output: it exits 0 with nothing on
# standard error; it prints the registrations, then a section for every example of the
# list in the list's order, none of them empty, and names the pictures folder at the end;
# every example given {pictures} as an argument printed .bmp files, and each one an example
# printed is there in the example's folder, beside nothing but the .wav files of sound it
# played (RIFF files); the home folder stays empty.
#   demo.sh DEMO BUILD PICTURES FOLDER
set -euo pipefail
demo=$1 build=$2 pictures=$3 folder=$4
source "$(dirname "$0")/listed_examples.sh"
list=$(dirname "$demo")/../examples/examples.list
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
rm -rf "$pictures"

status=0
fail() { echo "$*"; status=1; }
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME HOME="$work/home" \
  bash "$demo" --build "$build" --pictures "$pictures" "$folder" >"$work/out" 2>"$work/err" ||
  fail "the demo exited with $?"
if [ -s "$work/err" ]; then
  fail "the demo wrote to standard error:"
  cat "$work/err"
fi

# Every line of an example's section, as "NAME<tab>LINE"; a section's title "== NAME".
awk '
  /^== / {
    name = match($0, / examples\/[a-z0-9_]+\.rbs/) ? substr($0, RSTART + 10, RLENGTH - 14) : ""
    if (name != "") print "== " name
    next
  }
  name != "" { print name "\t" $0 }' "$work/out" >"$work/sections"

listed=$(listed_examples "$list")
if ! diff -u <(echo "$listed") <(sed -n 's/^== //p' "$work/sections") >"$work/order"; then
  fail "the examples listed (-) and those the demo ran (+):"
  cat "$work/order"
fi
[ "$(head -1 "$work/out")" = "== what the plug-ins register" ] || fail "the registrations do not come first"
grep -qxF "== the pictures are kept in $pictures" "$work/out" || fail "the pictures folder is not named"

given_pictures=$(awk -F'|' '$3 ~ /[{]pictures[}]/' "$list" | listed_examples /dev/stdin)
for name in $listed; do
  grep -q "^$name"$'\t' "$work/sections" || fail "$name printed nothing"
  printed=$(sed -nE "s/^$name\t([a-z0-9_-]+\.bmp): [0-9]+ x [0-9]+\$/\1/p" "$work/sections" | sort)
  kept=$(cd "$pictures/$name" 2>/dev/null && ls | grep -v '\.wav$' | sort || true)
  [ "$printed" = "$kept" ] || fail "$name printed .bmp files [$(echo $printed)]; $pictures/$name holds [$(echo $kept)]"
  if grep -qx "$name" <<<"$given_pictures" && [ -z "$printed" ]; then
    fail "$name printed no .bmp file"
  fi
  for file in $printed; do
    [ "$(head -c 2 "$pictures/$name/$file")" = BM ] || fail "$name: $file is no .bmp file"
  done
  for file in "$pictures/$name"/*.wav; do
    [ ! -e "$file" ] || [ "$(head -c 4 "$file")" = RIFF ] || fail "$name: $(basename "$file") is no .wav file"
  done
done

leftovers=$(find "$work/home" -mindepth 1)
[ -z "$leftovers" ] || fail "the demo wrote into the home folder: $leftovers"
if [ $status -ne 0 ]; then
  echo "the demo's examples printed:"
  sed -n '/^== .*plugin-host run/,$p' "$work/out"
fi
exit $status
