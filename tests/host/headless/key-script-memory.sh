#!/usr/bin/env bash
# The largest key scripts a run takes (16 MiB) run whole in under 100 MB of
# memory, and also with the address space limited to 400,000 kB: one of
# single-character keys and one with a <poll 0> before every key. Peak memory
# as /usr/bin/time measures it; nothing here is timed.
#   key-script-memory.sh BOOMERANG [LIMIT_KB]
set -euo pipefail

program=$1
limit_kb=${2:-100000}
[ -x /usr/bin/time ] || { echo "key-script-memory: needs /usr/bin/time (package time)" >&2; exit 77; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
size=$((16 * 1024 * 1024))

# Past the two pages to the menu, where a 0 does nothing: the run ends there
# when the keys are used up.
{ printf xx; head -c $((size - 2)) /dev/zero | tr '\0' '0'; } >"$dir/characters.txt"
lines=$(((size - 2) / 10))
{ printf xx; awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) print "<poll 0>0" }'; head -c $((size - 2 - lines * 10)) /dev/zero | tr '\0' '0'; } \
  >"$dir/polls.txt"

failed=0
for script in characters polls; do
  [ "$(stat -c %s "$dir/$script.txt")" -eq "$size" ] || { echo "key-script-memory: $script.txt is not 16 MiB" >&2; exit 1; }
  status=0
  /usr/bin/time -v -o "$dir/report" bash -c 'ulimit -v 400000 && exec "$1" --frontend=headless --keys-file "$2" --dump "$3"' \
    - "$program" "$dir/$script.txt" "$dir/screen.txt" 2>"$dir/err" || status=$?
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$dir/report")
  echo "key-script-memory: 16 MiB of $script: status $status, peak memory ${peak} kB"
  if [ "$status" -ne 0 ] || ! grep -q "BOOMERANG FLIGHT PERAMETERS" "$dir/screen.txt"; then
    echo "key-script-memory: the $script script did not run to its end:" >&2
    cat "$dir/err" >&2
    failed=1
  elif [ "$peak" -ge "$limit_kb" ]; then
    echo "key-script-memory: the $script script took ${peak} kB, the bound is ${limit_kb} kB" >&2
    failed=1
  fi
done
exit "$failed"
