#!/bin/sh
# Rate and peak memory of the batch command: generates a data file of
# 10,000 data sets (three layers, dual tires, 10 positions, 10 depths, with
# moduli and thicknesses varying from one data set to the next) and analyses
# it with one worker and with one per processor.
#
#   bench/batch_rate.sh [PROGRAM] [DATA SETS] [FORMAT]
#
# PROGRAM defaults to build/src/app/lamso5, DATA SETS to 10000, FORMAT to
# csv. Prints, for each run, data sets per second and the peak resident set
# size (from /usr/bin/time -v when it is there).
set -eu

program=${1:-build/src/app/lamso5}
count=${2:-10000}
format=${3:-csv}
cores=$(nproc 2>/dev/null || echo 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/lamso5-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# One data set in the fixed-column file layout per iteration.
awk -v count="$count" 'BEGIN {
  for (i = 0; i < count; i++) {
    printf "%-20s\r\n", "BENCH " i
    printf "%3d%3d%3d%3d  \r\n", 3, 2, 10, 10
    printf "%12.3f%12.3f%12.3f\r\n", 3 + (i % 7) * 0.5, 0.35, 150000 + (i % 97) * 5000
    printf "%12.3f%12.3f%12.3f\r\n", 6 + (i % 11), 0.40, 15000 + (i % 89) * 500
    printf "%12.3f%12.3f%12.3f\r\n", 0, 0.45, 5000 + (i % 23) * 250
    printf "%12.3f%12.3f%12.3f\r\n", 4500, 80, 0
    printf "%12.3f%12.3f\r\n", 0, 0
    printf "%12.3f%12.3f\r\n", 13.5, 0
    for (p = 0; p < 10; p++) printf "%12.3f%12.3f\r\n", 1.5 * p, (p % 3) * 2.0
    for (z = 0; z < 10; z++) printf "%12.3f\r\n", 2.5 * z + (i % 5) * 0.1
  }
}' > "$work/bench.dat"

# The batch's exit status is 1 when some data sets were flagged (the
# classic engine's referee flags a few of these); the rate is the same.
# Anything else is a failure, shown with what the program said.
measure() {
  jobs=$1
  start=$(date +%s.%N)
  status=0
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v -o "$work/time.txt" "$program" analyze "$work/bench.dat" --format "$format" \
      --jobs "$jobs" > /dev/null 2> "$work/stderr.txt" || status=$?
  else
    "$program" analyze "$work/bench.dat" --format "$format" --jobs "$jobs" > /dev/null 2> "$work/stderr.txt" ||
      status=$?
  fi
  end=$(date +%s.%N)
  # /usr/bin/time passes the program's status on.
  if [ "$status" -gt 1 ]; then
    cat "$work/stderr.txt" >&2
    echo "batch_rate.sh: $program ended with status $status" >&2
    exit 1
  fi
  flagged=$(grep -c "RESULTS MAY BE INACCURATE" "$work/stderr.txt" || true)
  peak=$( [ -f "$work/time.txt" ] && awk -F': ' '/Maximum resident set size/ { print $2 " KiB" }' "$work/time.txt" || echo "n/a")
  awk -v n="$count" -v s="$start" -v e="$end" -v j="$jobs" -v peak="$peak" -v flagged="$flagged" 'BEGIN {
    printf "jobs %3d: %6d data sets in %7.2f s = %8.1f data sets/s, peak memory %s", j, n, e - s, n / (e - s), peak
    if (flagged > 0) printf " (%d flagged as possibly inaccurate)", flagged
    printf "\n"
  }'
}

echo "$count data sets, format $format, $cores processors"
measure 1
measure "$cores"
