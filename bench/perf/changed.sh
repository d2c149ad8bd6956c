#!/usr/bin/env bash
# An update after 5% of the files of a 100,000-file tree changed on the
# source side (a third rewritten and newer, a third deleted, a third new):
# "Twinfold SRC/ DST Update2 /r /q" against rsync -a and cp -au. Before every
# run the target is put back to its old state. The result is checked
# afterwards: rsync finds no file left to copy.
#   bench/perf/changed.sh [SCRATCH_DIR]      (SIZES="100000", FRACTION=0.05)
source "$(dirname "$0")/common.sh"
fraction=${FRACTION:-0.05}
for n in ${SIZES:-100000}; do
  tree "t$n" "$n"
  src=$scratch/changed$n dst=$scratch/old$n manifest=$scratch/changed$n.manifest
  stamp="changed $fraction of $(cat "$scratch/t$n.done")"
  if [ "$(cat "$src.done" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$src" "$src.done"
    cp -a "$scratch/t$n" "$src"
    echo "  changing $fraction of $src: $($gen change "$src" "$fraction" "$manifest")" >&2
    echo "$stamp" >"$src.done"
  fi
  mirror "t$n" "old$n"
  restore="$gen restore '$dst' '$scratch/t$n' '$manifest' && sync"
  bench "changed-$n" 1 "$restore" "cp -au=0.5" \
    Twinfold "'$twinfold' '$src/' '$dst' Update2 /r /q" \
    "rsync -a" "rsync -a '$src/' '$dst/'" \
    "cp -au" "cp -au '$src/.' '$dst'"
  bash -c "$restore"
  "$twinfold" "$src/" "$dst" Update2 /r /q >/dev/null
  left=$(rsync -ani "$src/" "$dst/" | grep -c '^>f' || true)
  [ "$left" = 0 ] || echo "  WARNING: $left files were not updated" >&2
  memory "changed-$n memory KiB" "$restore" 16384 "'$twinfold' '$src/' '$dst' Update2 /r /q" \
    "rsync -a" "rsync -a '$src/' '$dst/'" "cp -au" "cp -au '$src/.' '$dst'"
  bash -c "$restore"
done
