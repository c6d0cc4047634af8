#!/usr/bin/env bash
# A GIF is streamed to its file a frame at a time: a session of eight plots
# takes no more memory than one of a single plot, although its GIF is over a
# megabyte larger. Peak memory as /usr/bin/time measures it; nothing here is
# timed.
#   gif-memory.sh BOOMERANG
set -euo pipefail

program=$1
[ -x /usr/bin/time ] || { echo "gif-memory: needs /usr/bin/time (package time)" >&2; exit 77; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Peak memory in kB and the GIF's size in bytes of a session of `keys`: the
# least of three runs, as a busy machine can add to one run's peak.
measure() {
  local least="" peak
  for _ in 1 2 3; do
    /usr/bin/time -f %M -o "$dir/peak" "$program" --frontend=headless --keys "$1" --gif "$dir/$2.gif" --gif-scale 4
    peak=$(cat "$dir/peak")
    if [ -z "$least" ] || [ "$peak" -lt "$least" ]; then least=$peak; fi
  done
  echo "$least $(stat -c %s "$dir/$2.gif")"
}

read -r short_peak short_size < <(measure xx7 short)
read -r long_peak long_size < <(measure xx7xx6xx7xx6xx7xx6xx7xx6 long)
echo "gif-memory: one plot: ${short_size} bytes in ${short_peak} kB; eight: ${long_size} bytes in ${long_peak} kB"
growth_kb=$(((long_size - short_size) / 1024))
if [ "$growth_kb" -lt 1024 ]; then
  echo "gif-memory: the eight plots' GIF is only ${growth_kb} kB larger: nothing to measure" >&2
  exit 1
fi
if [ $((long_peak - short_peak)) -ge $((growth_kb / 2)) ]; then
  echo "gif-memory: memory grew by $((long_peak - short_peak)) kB with a GIF ${growth_kb} kB larger" >&2
  exit 1
fi
