#!/usr/bin/env bash
# The whole integer-degree grid (velocity 0-50, aim 0-45, tilt 0-45, lay down
# 0-50: 5,503,716 throws) through boomerang-explore on every core, measured as
# a whole process by /usr/bin/time: wall time, CPU time and peak memory, with
# the machine's load before and after. The rows go to a counter, not a file.
# The throws are flown with the explorer's default kernel (the lanes where
# the build has them); pass --kernel scalar to time the scalar step instead.
#   bench-explore-grid [EXTRA EXPLORE OPTIONS]   e.g. --jobs 1, --best 10, --kernel scalar
#
#   bench-explore-grid --control [JOBS [ROUNDS]]
# judges the CPU cost of many jobs against one on this machine. Cores that
# are all busy can each run slower than one busy core alone (a shared
# processor under a hypervisor, the power limit of the package), and that
# costs CPU time whoever's the work. So the same work runs three ways, in
# turn for ROUNDS rounds (default 5): one slice of the grid in one process
# alone; JOBS copies of that slice in JOBS separate one-job processes at once
# (nothing shared, nothing handed over); and JOBS such slices in one process
# with --jobs JOBS (default: every core). The ratios of the medians:
#   machine   the separate processes over the one alone: what the cores cost
#             each other, with none of the explorer's threads in it
#   hand-over the threads over the separate processes: the explorer's part
#             (below 1 where the cores run at unequal speeds: the threads
#             claim chunks as they go, so the faster cores fly more of
#             them, while each process flies its fixed share)
#   jobs      the threads over the one alone: what --jobs JOBS costs in all
# and, as a pure-compute yardstick, the plain-float flight step of
# bench-flight as one copy and as JOBS copies at once. Each round also shows
# the fastest and the slowest of the processes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
explore="$here/boomerang-explore"
[ -x "$explore" ] || { echo "bench-explore-grid: $explore is not built" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "bench-explore-grid: needs /usr/bin/time (package time)" >&2; exit 1; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT

# The CPU seconds (user + system) of one command, its output dropped.
cpu_of() {
  /usr/bin/time -f '%U %S' -o "$report" "$@" >/dev/null
  awk '{ printf "%.3f\n", $1 + $2 }' "$report"
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The median CPU seconds of each of N copies of a command run at once; the
# fastest and slowest copy go to $report.range.
cpu_of_copies() {
  local n=$1 i
  shift
  local dir
  dir=$(mktemp -d)
  for ((i = 0; i < n; ++i)); do
    /usr/bin/time -f '%U %S' -o "$dir/$i" "$@" >/dev/null &
  done
  wait
  cat "$dir"/* | awk '{ printf "%.3f\n", $1 + $2 }' | sort -g >"$report.range"
  median <"$report.range"
  awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }' "$report.range" >"$report.range.text"
  rm -rf "$dir"
}

# The plain-float step's CPU nanoseconds as bench-flight reports them.
float_step() { "$@" --benchmark_filter='^stepFlight/float$' --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /stepFlight\/float/ { print $4 }'; }

float_step_copies() {
  local n=$1 i
  shift
  local dir
  dir=$(mktemp -d)
  for ((i = 0; i < n; ++i)); do float_step "$@" >"$dir/$i" & done
  wait
  cat "$dir"/* | median
  rm -rf "$dir"
}

if [ "${1:-}" = --control ]; then
  jobs=${2:-$(nproc)}
  rounds=${3:-5}
  case "$jobs$rounds" in *[!0-9]*) echo "bench-explore-grid: --control takes a number of jobs and of rounds" >&2; exit 2 ;; esac
  [ "$jobs" -ge 2 ] && [ "$rounds" -ge 1 ] || { echo "bench-explore-grid: --control needs at least 2 jobs and 1 round" >&2; exit 2; }
  flight="$here/bench-flight"
  # One slice: every aim, tilt and lay down at 25 m/s (107,916 throws, a
  # second or two of one core). JOBS slices: JOBS velocities 0.001 m/s
  # apart from 25, whose throws cost about the same.
  slice=(--aim 0:45 --tilt 0:45 --lay-down 0:50)
  last=$(awk -v j="$jobs" 'BEGIN { printf "%.3f", 25 + (j - 1) * 0.001 }')
  echo "explore-grid: control with $jobs jobs, $rounds rounds; cores $(nproc), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
  : >"$report.alone"; : >"$report.apart"; : >"$report.threads"; : >"$report.float1"; : >"$report.floatn"
  trap 'rm -f "$report" "$report".*' EXIT
  for ((r = 1; r <= rounds; ++r)); do
    cpu_of "$explore" --velocity 25 "${slice[@]}" --jobs 1 >>"$report.alone"
    cpu_of_copies "$jobs" "$explore" --velocity 25 "${slice[@]}" --jobs 1 >>"$report.apart"
    cpu_of "$explore" --velocity "25:$last:0.001" "${slice[@]}" --jobs "$jobs" |
      awk -v j="$jobs" '{ printf "%.3f\n", $1 / j }' >>"$report.threads"
    if [ -x "$flight" ]; then
      float_step "$flight" >>"$report.float1"
      float_step_copies "$jobs" "$flight" >>"$report.floatn"
    fi
    echo "explore-grid: round $r CPU s per slice: alone $(tail -1 "$report.alone"), $jobs processes $(tail -1 "$report.apart") (each $(cat "$report.range.text")), $jobs threads $(tail -1 "$report.threads")"
  done
  alone=$(median <"$report.alone")
  apart=$(median <"$report.apart")
  threads=$(median <"$report.threads")
  spread() { sort -g "$1" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s..%s", lo, hi }'; }
  echo "explore-grid: median CPU s per slice: alone $alone ($(spread "$report.alone")), $jobs processes $apart ($(spread "$report.apart")), $jobs threads $threads ($(spread "$report.threads"))"
  awk -v a="$alone" -v p="$apart" -v t="$threads" 'BEGIN {
    printf "explore-grid: machine %.3f (the cores slowing each other), hand-over %.3f (the explorer'"'"'s part), jobs %.3f (in all)\n", p / a, t / p, t / a }'
  if [ -s "$report.float1" ]; then
    f1=$(median <"$report.float1")
    fn=$(median <"$report.floatn")
    awk -v a="$f1" -v n="$fn" -v j="$jobs" 'BEGIN {
      printf "explore-grid: plain-float step %.1f ns alone, %.1f ns as %d copies at once: %.3f\n", a, n, j, n / a }'
  fi
  echo "explore-grid: load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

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
  if (s <= 0) { print "explore-grid: too quick to time (did the options fly the grid?)"; exit }
  printf "explore-grid: %.0f throws/s, %.2f cores busy on average\n", n / s, (u + y) / s
  printf "explore-grid: %.2f us of CPU per throw (compare with --jobs 1 for the cost of the hand-over)\n", (u + y) / n * 1e6 }'
echo "explore-grid: peak memory ${peak} kB"
