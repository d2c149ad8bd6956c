#!/usr/bin/env bash
# Each Twinfold job with one thread and with the default number of workers,
# side by side: no change and a fresh copy of the 10,000-file tree, and
# "ByteMatches /r" of two identical trees.
#   bench/perf/threads.sh [SCRATCH_DIR]      (N=10000)
#   ONE_THREAD: the switch that keeps Twinfold on one thread (default "/j1")
source "$(dirname "$0")/common.sh"
one=${ONE_THREAD:-/j1}
n=${N:-10000}
tree "t$n" "$n"
mirror "t$n" "m$n"
s=$scratch/t$n m=$scratch/m$n f=$scratch/threads-fresh$n
probe=$scratch/threads-probe
rm -rf "$probe" && mkdir -p "$probe/a" "$probe/b"
if ! "$twinfold" "$probe/a/" "$probe/b" List1 All1 /q "$one" >/dev/null 2>&1; then
  echo "== threads: skipped, this Twinfold does not take \"$one\" (set ONE_THREAD once it has the switch)"
  exit 0
fi
bench "threads-nochange-$n" 2 "" "" \
  Twinfold "'$twinfold' '$s/' '$m' Update2 /r /q" \
  "Twinfold $one" "'$twinfold' '$s/' '$m' Update2 /r /q $one"
empty="rm -rf '$f' && mkdir '$f' && sync"
bench "threads-fresh-$n" 1 "$empty" "" \
  Twinfold "'$twinfold' '$s/' '$f' Update2 /r /q" \
  "Twinfold $one" "'$twinfold' '$s/' '$f' Update2 /r /q $one"
rm -rf "$f"
bench "threads-bytes-$n" 2 "" "" \
  Twinfold "'$twinfold' '$s/' '$m' List1 ByteMatches /r /q" \
  "Twinfold $one" "'$twinfold' '$s/' '$m' List1 ByteMatches /r /q $one"
TWINFOLD_SWITCHES=$one "$perf_dir/syscalls.sh" "$scratch"
