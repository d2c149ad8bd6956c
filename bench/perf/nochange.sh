#!/usr/bin/env bash
# An update that finds nothing to do: "Twinfold SRC/ MIRROR Update2 /r /q" on
# trees of 10,000 and 100,000 files against rsync -a and the floor (reading
# both trees' entries with their sizes and times).
#   bench/perf/nochange.sh [SCRATCH_DIR]      (SIZES="10000 100000")
source "$(dirname "$0")/common.sh"
for n in ${SIZES:-10000 100000}; do
  tree "t$n" "$n"
  mirror "t$n" "m$n"
  s=$scratch/t$n m=$scratch/m$n
  goal=
  [ "$n" != 100000 ] || goal="floor=0.5;rsync -a=0.3"
  bench "nochange-$n" 2 "" "$goal" \
    Twinfold "'$twinfold' '$s/' '$m' Update2 /r /q" \
    "rsync -a" "rsync -a '$s/' '$m/'" \
    floor "'$floor' scan '$s' '$m'"
  limit=-
  [ "$n" != 100000 ] || limit=16384
  memory "nochange-$n memory KiB" "" "$limit" "'$twinfold' '$s/' '$m' Update2 /r /q" \
    "rsync -a" "rsync -a '$s/' '$m/'"
done
