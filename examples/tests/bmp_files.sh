#!/usr/bin/env bash
# Runs an example that writes .bmp files into a fresh folder, then reads every one with
# ffprobe, an independent reader: each must be a 24-bit picture of the size the example
# printed for it ("name.bmp: W x H"), and there must be COUNT of them. PLUGIN_HOST is the
# command's words (`wine plugin-host.exe` in the Windows build).
#   bmp_files.sh SCRIPT COUNT PLUGIN_HOST...
set -euo pipefail
script=$1
expected_count=$2
shift 2
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
"$@" run "$script" "$output" | while IFS= read -r line; do
  [[ $line =~ ^([a-z0-9_-]+\.bmp):\ ([0-9]+)\ x\ ([0-9]+)$ ]] || continue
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
[[ $count -eq $expected_count ]] || { echo "expected $expected_count .bmp files, found $count" >&2; exit 1; }
