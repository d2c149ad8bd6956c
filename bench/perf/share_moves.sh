#!/usr/bin/env bash
# A folder renamed on the local side, mirrored onto a network share (the
# SSHFS mount of scripts/share): Mirror2 /moves renames the 1,000 files of
# 100 KiB on the share, against a Mirror2 that copies them again and deletes
# the old ones. Before every run the share's copy is put back, through the
# exported folder, to the tree before the rename. Skipped (with a line
# saying why) where the share cannot be had.
#   bench/perf/share_moves.sh [SCRATCH_DIR]      (RUNS=3, FILES=1000, KIB=100)
RUNS=${RUNS:-3}
source "$(dirname "$0")/common.sh"
n=${FILES:-1000}
kib=${KIB:-100}
start_share
x=$SHARE_EXPORT m=$SHARE_MOUNT src=$scratch/moved$n
if [ "$(cat "$src.done" 2>/dev/null)" != "$n x $kib KiB" ]; then
  rm -rf "$src" "$src.done"
  mkdir -p "$src/new"
  for i in $(seq 1 "$n"); do head -c $((kib * 1024 - i)) /dev/urandom >"$src/new/f$i.bin"; done
  echo kept >"$src/kept.txt"
  echo "$n x $kib KiB" >"$src.done"
fi
# The share as it was before the folder was renamed: the same files under old/.
restore="rm -rf '$x/bk' && mkdir -p '$x/bk' && cp -a '$src/new' '$x/bk/old' && cp -a '$src/kept.txt' '$x/bk/'"
bench "share-moves-$n" 0 "$restore" "copying=0.1" \
  Twinfold "'$twinfold' '$src/' '$m/bk' Mirror2 /r /q /moves /force" \
  copying "'$twinfold' '$src/' '$m/bk' Mirror2 /r /q /force"
