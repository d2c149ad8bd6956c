#!/usr/bin/env bash
# Twinfold's default workers against the eight-thread floor, each pinned to
# the same processors: on two (taskset -c TWO, default 0,1) and on all of
# them. Three jobs: an update that finds nothing to do and a fresh copy of
# the 10,000-file tree, and "ByteMatches /r" of two trees of 10,000 small
# files (100 a directory, five levels deep, 1 byte to 4 KiB each, the second
# made by cp -a of the first). The fresh copy is timed against two floors:
# "floor pcopy" makes each file under its own name; "floor+temp" makes it
# without a name and links it into place once written, as Twinfold does so
# that no half-written file ever holds a target's name.
#   bench/perf/floors.sh [SCRATCH_DIR]      (TWO=0,1; ALL=the processors to
#                                            call all, default every one)
source "$(dirname "$0")/common.sh"
command -v taskset >/dev/null || need taskset util-linux
two=${TWO:-0,1}
all=${ALL:-0-$(($(nproc --all) - 1))}
floor_temp=$scratch/bin/floor-temp
if [ ! -x "$floor_temp" ] || [ "$perf_dir/floor.c" -nt "$floor_temp" ]; then
  cc -O2 -pthread -DFLOOR_UNNAMED -o "$floor_temp" "$perf_dir/floor.c"
fi
tree t10000 10000
mirror t10000 m10000
tree c10000 10000 --per-dir 100 --levels 5 --small-min 1 --small-max 4096
mirror c10000 c10000b
s=$scratch/t10000 m=$scratch/m10000 f=$scratch/fresh-floors
a=$scratch/c10000 b=$scratch/c10000b
empty="rm -rf '$f' && mkdir '$f' && sync"
for cpus in "$two" "$all"; do
  pin="taskset -c $cpus"
  bench "floors-nochange-10000-cpus-$cpus" 2 "" "floor=1.2" \
    Twinfold "$pin '$twinfold' '$s/' '$m' Update2 /r /q" \
    floor "$pin '$floor' pscan '$s' '$m'"
  bench "floors-fresh-10000-cpus-$cpus" 1 "$empty" "floor=1.2" \
    Twinfold "$pin '$twinfold' '$s/' '$f' Update2 /r /q" \
    floor "$pin '$floor' pcopy '$s' '$f'" \
    "floor+temp" "$pin '$floor_temp' pcopy '$s' '$f'"
  bench "floors-bytes-10000-cpus-$cpus" 2 "" "floor=1.2" \
    Twinfold "$pin '$twinfold' '$a/' '$b' List1 ByteMatches /r /q" \
    floor "$pin '$floor' pcmp '$a' '$b'"
done
rm -rf "$f"
