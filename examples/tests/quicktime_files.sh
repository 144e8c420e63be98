#!/usr/bin/env bash
# Makes the files the QuickTime examples open (replacing what is there): a two-second
# movie of 'rle ' video and 'twos' sound with a time code track, a two-second movie of
# H.264 video and 'sowt' sound with two chapters, a 160 x 120 PNG picture, and an empty
# folder for QuickTime's preferences.
set -euo pipefail
folder=$1
rm -rf "$folder"
mkdir -p "$folder/config"
ffmpeg -hide_banner -nostdin -v error -y \
  -f lavfi -i testsrc=size=32x24:rate=10:duration=2 -f lavfi -i sine=frequency=440:sample_rate=8000:duration=2 \
  -c:v qtrle -c:a pcm_s16be -timecode 00:00:00:00 "$folder/movie.mov"
ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i testsrc=size=160x120:rate=1:duration=1 -frames:v 1 \
  -pix_fmt rgb24 "$folder/picture.png"
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1200\ntitle=Opening\n' > "$folder/chapters.txt"
printf '[CHAPTER]\nTIMEBASE=1/1000\nSTART=1200\nEND=2000\ntitle=Ending\n' >> "$folder/chapters.txt"
ffmpeg -hide_banner -nostdin -v error -y \
  -f lavfi -i testsrc=size=48x32:rate=10:duration=2 -f lavfi -i sine=frequency=440:sample_rate=11025:duration=2 \
  -i "$folder/chapters.txt" -map 0 -map 1 -map_chapters 2 -c:v libx264 -pix_fmt yuv420p -c:a pcm_s16le \
  "$folder/chapters.mov"
