#!/usr/bin/env bash
# A fresh copy into an empty directory: "Twinfold SRC/ DST Update2 /r /q"
# against cp -a and rsync -a, on trees of 10,000 and 100,000 files; the
# target is emptied before every run. The copy is checked afterwards: the
# same names, sizes and last-write times.
#   bench/perf/fresh.sh [SCRATCH_DIR]      (SIZES="10000 100000")
source "$(dirname "$0")/common.sh"
listing() { (cd "$1" && find . -printf '%y %p %s %T@\n' | grep -v '^d' | sort); }
for n in ${SIZES:-10000 100000}; do
  tree "t$n" "$n"
  s=$scratch/t$n f=$scratch/fresh$n
  empty="rm -rf '$f' && mkdir '$f' && sync"
  bench "fresh-$n" 1 "$empty" "cp -a=0.35" \
    Twinfold "'$twinfold' '$s/' '$f' Update2 /r /q" \
    "cp -a" "cp -a '$s/.' '$f'" \
    "rsync -a" "rsync -a '$s/' '$f/'"
  bash -c "$empty"
  "$twinfold" "$s/" "$f" Update2 /r /q >/dev/null
  cmp -s <(listing "$s") <(listing "$f") || echo "  WARNING: the copy differs from its source" >&2
  limit=-
  [ "$n" != 100000 ] || limit=16384
  memory "fresh-$n memory KiB" "$empty" "$limit" "'$twinfold' '$s/' '$f' Update2 /r /q" \
    "cp -a" "cp -a '$s/.' '$f'" "rsync -a" "rsync -a '$s/' '$f/'"
  rm -rf "$f"
done
