#!/usr/bin/env bash
# Runs the QuickTime core example with our QuickTime capturing what its sound channel
# played into a fresh folder, then reads the capture with ffprobe and ffmpeg, independent
# readers: one .wav file of 32-bit float samples, 8000 Hz, one channel, a quarter of a
# second, whose samples are the 440 Hz sine the example made (within the 16-bit samples'
# rounding).
#   sound_capture.sh SCRIPT MOVIE PLUGIN_HOST...
set -euo pipefail
script=$1
movie=$2
shift 2
output=$(mktemp -d)
trap 'rm -rf "$output"' EXIT
QUICKTIME_SOUND_CAPTURE=$output "$@" run --virtual-clock 10 "$script" "$movie" >/dev/null
wave="$output/channel 1.wav"
seen=$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,duration -of csv=p=0 "$wave")
expected="pcm_f32le,8000,1,0.250000"
[[ $seen == "$expected" ]] || { echo "ffprobe reads $seen, expected $expected" >&2; exit 1; }
# The samples against the sine: 0.48828125 (16000 / 32768) times sin(2 pi 440 n / 8000).
ffmpeg -hide_banner -nostdin -v error -i "$wave" -f f32le - | od -An -v -f -w4 | awk '
  { expected = 0.48828125 * sin(2 * 3.14159265358979 * 440 * n / 8000); d = $1 - expected
    if (d > 0.0001 || d < -0.0001) { printf "sample %d is %f, expected %f\n", n, $1, expected; bad = 1; exit 1 }
    n++ }
  END { if (bad) exit 1; if (n != 2000) { printf "%d samples, expected 2000\n", n; exit 1 } }' >&2
echo "$seen"
