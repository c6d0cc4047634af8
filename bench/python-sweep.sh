#!/usr/bin/env bash
# boomerang.sweep() against boomerang-explore on the same grid, side by side
# in one run: the README's 222,180 throws (velocity 20:40, aim 0:45, tilt
# 0:45, lay down 5:9) on every core, ROUNDS rounds (default 7) taken in turn
# so that a change in the machine's load falls on both.
#   explore  the whole boomerang-explore process, its rows to /dev/null
#   sweep    the sweep() call in a Python process that has imported the
#            package and pandas and swept once before (the threads, the
#            imports and the interpreter's start are not the sweep's)
# and the ratio of the medians, sweep over explore. For memory, the sweep's
# peak (the process's high-water mark over its size before the sweep) over
# the DataFrame's own size (memory_usage(deep=True)).
#   bench-python-sweep [ROUNDS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
explore="$here/boomerang-explore"
package="$here/../python"
python=/usr/bin/python3
[ -x "$explore" ] || { echo "bench-python-sweep: $explore is not built" >&2; exit 1; }
[ -f "$package/boomerang/__init__.py" ] || { echo "bench-python-sweep: the Python module in $package is not built" >&2; exit 1; }
rounds=${1:-7}
case "$rounds" in '' | *[!0-9]*) echo "bench-python-sweep: ROUNDS is a number" >&2; exit 2 ;; esac
[ "$rounds" -ge 1 ] || { echo "bench-python-sweep: at least 1 round" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grid=(--velocity 20:40 --aim 0:45 --tilt 0:45 --lay-down 5:9)

# One sweep timed: its seconds, then its peak beyond the size before and the table's size, in bytes.
cat >"$work/sweep.py" <<'PY'
import os, resource, time
import pandas  # noqa: F401
import boomerang
boomerang.sweep(velocity="30:31")  # the imports and the threads, once
with open("/proc/self/statm") as statm:
    before = int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
started = time.perf_counter()
rows = boomerang.sweep(velocity="20:40", aim="0:45", tilt="0:45", lay_down="5:9")
seconds = time.perf_counter() - started
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
assert len(rows) == 222180
print(f"{seconds:.4f} {peak - before} {int(rows.memory_usage(deep=True).sum())}")
PY

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "python-sweep: 222180 throws, $rounds rounds; cores $(nproc), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
: >"$work/explore"; : >"$work/sweep"; : >"$work/memory"
for ((r = 1; r <= rounds; ++r)); do
  start=$(date +%s.%N)
  "$explore" "${grid[@]}" >/dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }' >>"$work/explore"
  read -r seconds beyond table < <(env PYTHONPATH="$package" PYTHONDONTWRITEBYTECODE=1 "$python" "$work/sweep.py")
  echo "$seconds" >>"$work/sweep"
  awk -v p="$beyond" -v t="$table" 'BEGIN { printf "%.3f\n", p / t }' >>"$work/memory"
  echo "python-sweep: round $r: explore $(tail -1 "$work/explore") s, sweep $seconds s, peak $(tail -1 "$work/memory") times the table ($table bytes)"
done
e=$(median <"$work/explore")
s=$(median <"$work/sweep")
m=$(median <"$work/memory")
awk -v e="$e" -v s="$s" -v m="$m" 'BEGIN {
  printf "python-sweep: median explore %.3f s, sweep %.3f s: sweep/explore %.2f\n", e, s, s / e
  printf "python-sweep: median peak memory of the sweep %.2f times its DataFrame\n", m }'
echo "python-sweep: load after: $(cut -d' ' -f1-3 /proc/loadavg)"
