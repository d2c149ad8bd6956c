#!/usr/bin/env bash
# The run's own log inside side 2 is kept out of the lists by its identity:
# an update that finds nothing to do, "Twinfold SRC/ MIRROR Update2 /r /q",
# with "/log:" naming a file in the mirror against the same run without one.
#   bench/perf/own_log.sh [SCRATCH_DIR]      (SIZES="100000")
source "$(dirname "$0")/common.sh"
for n in ${SIZES:-100000}; do
  tree "t$n" "$n"
  mirror "t$n" "m$n"
  s=$scratch/t$n m=$scratch/m$n
  bench "own-log-$n" 2 "rm -f '$m/run.log'" "without log=1.05" \
    "Twinfold, log in side 2" "'$twinfold' '$s/' '$m' Update2 /r /q /log:'$m/run.log'" \
    "without log" "'$twinfold' '$s/' '$m' Update2 /r /q"
  rm -f "$m/run.log"
done
