#!/usr/bin/env bash
# The whole integer-degree grid (velocity 0-50, aim 0-45, tilt 0-45, lay down
# 0-50: 5,503,716 throws) through boomerang-explore on every core, measured as
# a whole process by /usr/bin/time: wall time, CPU time and peak memory, with
# the machine's load before and after. The rows go to a counter, not a file.
# The throws are flown with the explorer's default kernel (the lanes where
# the build has them); pass --kernel scalar to time the scalar step instead.
#   bench-explore-grid [EXTRA EXPLORE OPTIONS]   e.g. --jobs 1, --best 10, --kernel scalar
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
explore="$here/boomerang-explore"
[ -x "$explore" ] || { echo "bench-explore-grid: $explore is not built" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "bench-explore-grid: needs /usr/bin/time (package time)" >&2; exit 1; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT
echo "explore-grid: cores $(nproc), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
rows=$(/usr/bin/time -v -o "$report" "$explore" --velocity 0:50 --aim 0:45 --tilt 0:45 --lay-down 0:50 "$@" | wc -l)
echo "explore-grid: load after: $(cut -d' ' -f1-3 /proc/loadavg)"
wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report")
user=$(sed -n 's/.*User time (seconds): //p' "$report")
system=$(sed -n 's/.*System time (seconds): //p' "$report")
peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
echo "explore-grid: $rows output lines in $wall (wall), ${user}s user + ${system}s system CPU"
awk -v n=5503716 -v s="$seconds" -v u="$user" -v y="$system" 'BEGIN {
  printf "explore-grid: %.0f throws/s, %.2f cores busy on average\n", n / s, (u + y) / s
  printf "explore-grid: %.2f us of CPU per throw (compare with --jobs 1 for the cost of the hand-over)\n", (u + y) / n * 1e6 }'
echo "explore-grid: peak memory ${peak} kB"
