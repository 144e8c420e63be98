#!/usr/bin/env bash
# Makes the folder tree the examples are tested on (replacing what is there): visible and
# hidden files and folders, an empty folder, a name with spaces, and links to a folder, to
# the parent folder, to a file and to nothing.
#   sample_tree.sh [--without-links] ROOT
# With --without-links each link is an entry Windows counts alike: an empty folder for a
# link to a folder, an empty file for the others (for Wine, which follows links to files
# and leaves out those that lead nowhere).
set -euo pipefail
links=true
if [ "$1" = --without-links ]; then
  links=false
  shift
fi
root=$1
rm -rf "$root"
mkdir -p "$root"/docs/drafts "$root"/.cache/deep "$root"/empty "$root"/"with space"
head -c 1000 /dev/zero >"$root"/readme.txt
head -c 2500 /dev/zero >"$root"/docs/guide.txt
head -c 300 /dev/zero >"$root"/docs/drafts/one.txt
head -c 40 /dev/zero >"$root"/docs/.notes
head -c 5000 /dev/zero >"$root"/.cache/blob
head -c 7 /dev/zero >"$root"/.cache/deep/tiny
head -c 1536 /dev/zero >"$root"/"with space"/a\ file.bin
if $links; then
  ln -s docs "$root"/docs-link
  ln -s .. "$root"/docs/drafts/up
  ln -s readme.txt "$root"/readme-link
  ln -s nowhere "$root"/dangling
else
  mkdir "$root"/docs-link "$root"/docs/drafts/up
  : >"$root"/readme-link
  : >"$root"/dangling
fi
