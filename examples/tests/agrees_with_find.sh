#!/usr/bin/env bash
# Checks that examples/directory_size.rbs counts a folder as find does, with links counted
# as Windows counts reparse points: a link to a folder is a folder (not entered), any other
# link a file.
#   agrees_with_find.sh PLUGIN_HOST SCRIPT FOLDER
set -euo pipefail
plugin_host=$1 script=$2 folder=$3

output=$("$plugin_host" run "$script" "$folder")
column() { awk -F'\t' -v row="$1" '$1 == row { print $4 }' <<<"$output"; }
folders=$(column folders)
files=$(column files)

links_to_folders=$(find "$folder" -mindepth 1 -type l -xtype d | wc -l)
find_folders=$(( $(find "$folder" -mindepth 1 -type d | wc -l) + links_to_folders ))
find_files=$(( $(find "$folder" -mindepth 1 -not -type d | wc -l) - links_to_folders ))

echo "folders: script $folders, find $find_folders"
echo "files:   script $files, find $find_files"
[ "$folders" = "$find_folders" ] && [ "$files" = "$find_files" ]
