#!/usr/bin/env bash
# Runs COMMAND (examples/system_utilities.rbs as examples.list says: on the virtual clock,
# which only Sleep moves, with the folder last) in a zone five and a half hours east of UTC.
# Its volume figures must be those stat -f reports for the folder (the free ones within
# 64 MiB, since others write meanwhile); with them set aside, the output must be EXPECTED.
# With --wine the command is plugin-host.exe under Wine: it runs on the system's tick
# clock, whose figures real_clock.sh checks and sets aside too, and the free space Wine
# reports is the room left to users other than root (statfs's available blocks), where
# Windows and Linux count every free block.
#   system_utilities.sh [--wine] EXPECTED COMMAND...
set -euo pipefail
wine=false
free_blocks_format=%f
if [ "$1" = --wine ]; then
  wine=true
  free_blocks_format=%a
  shift
fi
expected=$1
shift
folder=${!#}

output=$(TZ=IST-5:30 "$@")
read -r blocks free_blocks block_size < <(stat -f -c "%b $free_blocks_format %S" "$folder")
total=$((blocks * block_size))
free=$((free_blocks * block_size))

figures() { sed -nE "s/^Volume: ([0-9]+) $1, ([0-9]+) $1 free$/\\1 \\2/p" <<<"$output"; }
read -r total_kb free_kb < <(figures KB)
read -r total_bytes free_bytes < <(figures bytes)
near() { local d=$(($1 - $2)); [ "${d#-}" -le "$3" ]; }

status=0
[ "$total_kb" = $((total / 1024)) ] || { echo "total: $total_kb KB, stat -f $((total / 1024))"; status=1; }
[ "$total_bytes" = "$total" ] || { echo "total: $total_bytes bytes, stat -f $total"; status=1; }
near "$free_kb" $((free / 1024)) 65536 || { echo "free: $free_kb KB, stat -f $((free / 1024))"; status=1; }
near "$free_bytes" "$free" 67108864 || { echo "free: $free_bytes bytes, stat -f $free"; status=1; }

volumes='s/^Volume: [0-9]+ (KB|bytes), [0-9]+ (KB|bytes) free$/Volume: (total) \1, (free) \2 free/'
output=$(sed -E "$volumes" <<<"$output")
if $wine; then
  output=$(bash "$(dirname "$0")/real_clock.sh" <<<"$output") || status=1
fi
diff -u "$expected" - <<<"$output" || status=1
exit $status
