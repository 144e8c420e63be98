#!/usr/bin/env bash
# Checks and sets aside the figures of an example's output that depend on how long each
# step took on the system's tick clock (plugin-host.exe has no virtual clock), reading the
# output on standard input and writing it with those figures replaced:
#   "... in N steps ..." (a gamma fade, one step or more)       -> "... in (steps) steps ..."
#   the yields of DelayKZV(S), "  yield K at T ticks" for K = 1, 2, ... N, each at least
#   2 ticks after the one before (a 50 ms step, on a clock that may move 16 ms at a time),
#   then "DelayKZV(S): T ticks, N yields" with T at least S seconds' worth
#                                                                -> "DelayKZV(S): (on the system's clock)"
# Exits 1, saying why, when a figure is not one the clock can give.
#   real_clock.sh < OUTPUT
#   real_clock.sh --compare EXPECTED COMMAND...   runs COMMAND and compares the result with EXPECTED
set -euo pipefail

if [ "${1:-}" = --compare ]; then
  expected=$2
  shift 2
  output=$("$@")
  bash "$0" <<<"$output" | diff -u "$expected" -
  exit
fi

status=0
yields=0
last=0
while IFS= read -r line; do
  if [[ $line =~ ^(.* in )([0-9]+)( steps.*)$ ]]; then
    ((BASH_REMATCH[2] >= 1)) || { echo "a fade of ${BASH_REMATCH[2]} steps" >&2; status=1; }
    echo "${BASH_REMATCH[1]}(steps)${BASH_REMATCH[3]}"
  elif [[ $line =~ ^\ \ yield\ ([0-9]+)\ at\ ([0-9]+)\ ticks$ ]]; then
    yields=$((yields + 1))
    ((BASH_REMATCH[1] == yields)) || { echo "yield ${BASH_REMATCH[1]} came as yield $yields" >&2; status=1; }
    ((BASH_REMATCH[2] >= last + 2)) || { echo "yield $yields at ${BASH_REMATCH[2]} ticks, $last before" >&2; status=1; }
    last=${BASH_REMATCH[2]}
  elif [[ $line =~ ^DelayKZV\(([0-9.]+)\):\ ([0-9]+)\ ticks,\ ([0-9]+)\ yields$ ]]; then
    seconds=${BASH_REMATCH[1]}
    ticks=${BASH_REMATCH[2]}
    least=$(awk -v s="$seconds" 'BEGIN { print int(s * 60) }')
    ((ticks >= least && ticks >= last)) || { echo "DelayKZV($seconds) took $ticks ticks" >&2; status=1; }
    ((BASH_REMATCH[3] == yields && yields >= 1)) ||
      { echo "DelayKZV counted ${BASH_REMATCH[3]} yields of $yields" >&2; status=1; }
    echo "DelayKZV($seconds): (on the system's clock)"
    yields=0
    last=0
  else
    printf '%s\n' "$line"
  fi
done
exit $status
