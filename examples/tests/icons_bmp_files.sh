#!/usr/bin/env bash
# Runs the icons example into a fresh folder, then reads every .bmp file it wrote with
# ffprobe, an independent reader: each must be a 24-bit picture of the size the example
# printed for it.
set -euo pipefail
plugin_host=$1
script=$2
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
"$plugin_host" run "$script" "$output" | while IFS= read -r line; do
  [[ $line =~ ^([a-z0-9-]+\.bmp):\ ([0-9]+)\ x\ ([0-9]+)$ ]] || continue
  file=${BASH_REMATCH[1]}
  expected="${BASH_REMATCH[2]},${BASH_REMATCH[3]},bgr24"
  seen=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height,pix_fmt -of csv=p=0 "$output/$file")
  if [[ $seen != "$expected" ]]; then
    echo "$file: ffprobe reads $seen, expected $expected" >&2
    exit 1
  fi
  echo "$file: $seen"
done
count=$(find "$output" -name '*.bmp' | wc -l)
[[ $count -eq 5 ]] || { echo "expected 5 .bmp files, found $count" >&2; exit 1; }
