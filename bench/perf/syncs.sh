#!/usr/bin/env bash
# The syncs that protect: the cost of a mirror's guard on deletions (a
# Mirror2 that finds nothing to do, against the same with /force and against
# Update2), and the two-way sync with its record on two trees changed by 5%
# on each side (against Sync and two rsync -au runs), and with nothing
# changed (against Update2). Before every changed run both sides are put
# back to their changed state.
#   bench/perf/syncs.sh [SCRATCH_DIR]      (SIZES="100000", FRACTION=0.05)
source "$(dirname "$0")/common.sh"
fraction=${FRACTION:-0.05}
for n in ${SIZES:-100000}; do
  tree "t$n" "$n"
  mirror "t$n" "m$n"
  s=$scratch/t$n m=$scratch/m$n
  bench "mirror-guard-$n" 1 "" "/force=1.2;Update2=1.2" \
    Twinfold "'$twinfold' '$s/' '$m' Mirror2 /r /q" \
    "/force" "'$twinfold' '$s/' '$m' Mirror2 /r /q /force" \
    Update2 "'$twinfold' '$s/' '$m' Update2 /r /q"

  p1=$scratch/twoway$n-1 p2=$scratch/twoway$n-2 w1=$scratch/work$n-1 w2=$scratch/work$n-2
  stamp="two-way $fraction of $(cat "$scratch/t$n.done")"
  if [ "$(cat "$p1.done" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$p1" "$p2" "$p1.done"
    cp -a "$s" "$p1"
    cp -a "$s" "$p2"
    "$twinfold" "$p1/" "$p2" TwoWay /r /q >/dev/null
    echo "  changing $fraction of each side: $($gen change "$p1" "$fraction" "$p1.manifest" --seed 1)," \
      "$($gen change "$p2" "$fraction" "$p2.manifest" --seed 2)" >&2
    echo "$stamp" >"$p1.done"
  fi
  restore="rsync -a --delete '$p1/' '$w1/' && rsync -a --delete '$p2/' '$w2/'"
  # Files changed on both sides end the run with exit code 2 (their WARNING).
  warned=$scratch/bin/warned-ok
  printf '#!/bin/sh\n"$@"\n[ $? -le 2 ]\n' >"$warned"
  chmod +x "$warned"
  bench "two-way-changed-$n" 0 "$restore" "Sync=1.2;rsync -au twice=1.0" \
    Twinfold "'$warned' '$twinfold' '$w1/' '$w2' TwoWay /r /q" \
    Sync "'$warned' '$twinfold' '$w1/' '$w2' Sync /r /q" \
    "rsync -au twice" "bash -c \"rsync -au '$w1/' '$w2/' && rsync -au '$w2/' '$w1/'\""
  bash -c "$restore"
  "$twinfold" "$w1/" "$w2" TwoWay /r /q >/dev/null || true
  bench "two-way-nochange-$n" 1 "" "Update2=1.2" \
    Twinfold "'$twinfold' '$w1/' '$w2' TwoWay /r /q" \
    "/force" "'$twinfold' '$w1/' '$w2' TwoWay /r /q /force" \
    Update2 "'$twinfold' '$w1/' '$w2' Update2 /r /q"
  memory "two-way-nochange-$n memory KiB" "" - "'$twinfold' '$w1/' '$w2' TwoWay /r /q" \
    Update2 "'$twinfold' '$w1/' '$w2' Update2 /r /q"
done
