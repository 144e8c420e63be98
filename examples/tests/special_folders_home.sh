#!/usr/bin/env bash
# Makes the home folder the special-folders example is tested in (replacing what is
# there): the user folders it shows, but no Pictures folder.
set -euo pipefail
home=$1
rm -rf "$home"
mkdir -p "$home"/Documents "$home"/.local/share "$home"/.config
