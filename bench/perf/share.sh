#!/usr/bin/env bash
# Twinfold against a network share: the 10,000-file tree and an SSHFS mount
# of a folder through an SSH server on the loopback address (scripts/share;
# caches of names and attributes off, so every call is a round trip). Four
# jobs, each Twinfold by default and with "/j1" beside rsync and cp over the
# same mount: a fresh copy to the share (cp -a, rsync -a), an update that
# finds nothing to do and one after 5% changed (cp -au, rsync -a), and a Sync
# both ways after 5% changed on each side (rsync -au and cp -au, each run
# once each way). rclone sync reaches the same server through its own SFTP
# backend ("--transfers 8 --checkers 16") for the fresh copy and the
# updates; a run of it that takes longer than RCLONE_LIMIT seconds (default
# 180) is stopped and reported with the files it had copied. Skipped (with a
# line saying why) where the share cannot be had. About 35 minutes here (FRESH_RUNS=1).
#   bench/perf/share.sh [SCRATCH_DIR]      (RUNS=3, FRESH_RUNS=RUNS, FRACTION=0.05, FILES=10000)
RUNS=${RUNS:-3}
if [ -z "${SUMMARY:-}" ]; then
  SUMMARY=$(cd "$(dirname "$0")/../.." && pwd)/build/share-summary.tsv
  : >"$SUMMARY"
fi
source "$(dirname "$0")/common.sh"
fraction=${FRACTION:-0.05}
n=${FILES:-10000}
rclone_limit=${RCLONE_LIMIT:-180}
start_share
have_rclone=0
command -v rclone >/dev/null || need rclone rclone
command -v rclone >/dev/null && have_rclone=1 || echo "  rclone cannot be installed here: its rows are left out" >&2

tree t$n "$n"
s=$scratch/t$n x=$SHARE_EXPORT m=$SHARE_MOUNT src=$scratch/changed$n
echo "== share: SSHFS $(sshfs --version 2>&1 | sed -n 's/SSHFS version //p') through $(ssh -V 2>&1 | cut -d, -f1) on 127.0.0.1, caches off"
rclone_remote=":sftp,host=127.0.0.1,port=$SHARE_PORT,user=$SHARE_USER,key_file=$SHARE_KEY,known_hosts_file=$SHARE_KNOWN_HOSTS"
# rclone_sync SOURCE TARGET_IN_EXPORT [BACKEND_OPTIONS]: the command line.
rclone_sync() {
  echo "rclone --config /dev/null sync '$1' '$rclone_remote${3:+,$3}:$x/$2' --transfers 8 --checkers 16"
}
# Peers of the jobs' hyperfine runs: rclone with the hash check after each
# transfer off (by default it runs md5sum on the server, one session a file).
rclone_fast_fresh=() rclone_fast_nochange=() rclone_fast_changed=()
if [ $have_rclone = 1 ]; then
  nohash=disable_hashcheck=true
  rclone_fast_fresh=("rclone, no hash check" "$(rclone_sync "$s" fresh $nohash)")
  rclone_fast_nochange=("rclone, no hash check" "$(rclone_sync "$s" mirror $nohash)")
  rclone_fast_changed=("rclone, no hash check" "$(rclone_sync "$src" mirror $nohash)")
fi

# rclone_once JOB PREPARE TARGET_DIR SOURCE TARGET_IN_EXPORT: one timed run
# (stopped after RCLONE_LIMIT seconds), as a row of the summary beside the
# median of Twinfold by default from the job's hyperfine run.
rclone_once() {
  local job=$1 prepare=$2 target=$3 start took files mine
  [ $have_rclone = 1 ] || return 0
  bash -c "$prepare"
  start=$(date +%s.%N)
  timeout "$rclone_limit" bash -c "$(rclone_sync "$4" "$5")" >"$scratch/json/$job.rclone.log" 2>&1 || true
  took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.4f", b - a }')
  files=$(find "$target" -type f | wc -l)
  mine=$(python3 -c 'import json, sys; print("%.4f" % json.load(open(sys.argv[1]))["results"][0]["median"])' \
    "$scratch/json/$job.json")
  if awk -v t="$took" -v l="$rclone_limit" 'BEGIN { exit !(t >= l) }'; then
    echo "  rclone sync: stopped after $rclone_limit s with $files of $n files copied"
    $report row "$summary" "$job" "rclone sync (stopped, $files files)" "$mine" ">$rclone_limit" \
      "<$(awk -v a="$mine" -v b="$rclone_limit" 'BEGIN { printf "%.3f", a / b }')" -
  else
    echo "  rclone sync: $took s (one run), $files files at the target"
    $report row "$summary" "$job" "rclone sync (one run)" "$mine" "$took" \
      "$(awk -v a="$mine" -v b="$took" 'BEGIN { printf "%.3f", a / b }')" -
  fi
}

# An update that finds nothing to do: the share holds an exact copy.
rm -rf "$x/mirror"
cp -a "$s" "$x/mirror"
bench "share-nochange-$n" 1 "" "rsync -a=0.12;/j1=1" \
  Twinfold "'$twinfold' '$s/' '$m/mirror' Update2 /r /q" \
  "/j1" "'$twinfold' '$s/' '$m/mirror' Update2 /r /q /j1" \
  "rsync -a" "rsync -a '$s/' '$m/mirror/'" \
  "cp -au" "cp -au '$s/.' '$m/mirror'" \
  ${rclone_fast_nochange[@]+"${rclone_fast_nochange[@]}"}
rclone_once share-nochange-$n "" "$x/mirror" "$s" mirror

# An update after 5% changed on the local side; the share's copy is put back
# to its old state before every run.
manifest=$scratch/changed$n.manifest
stamp="changed $fraction of $(cat "$scratch/t$n.done")"
if [ "$(cat "$src.done" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$src" "$src.done"
  cp -a "$s" "$src"
  echo "  changing $fraction of $src: $($gen change "$src" "$fraction" "$manifest")" >&2
  echo "$stamp" >"$src.done"
fi
restore="$gen restore '$x/mirror' '$s' '$manifest'"
bench "share-changed-$n" 1 "$restore" "/j1=1" \
  Twinfold "'$twinfold' '$src/' '$m/mirror' Update2 /r /q" \
  "/j1" "'$twinfold' '$src/' '$m/mirror' Update2 /r /q /j1" \
  "rsync -a" "rsync -a '$src/' '$m/mirror/'" \
  "cp -au" "cp -au '$src/.' '$m/mirror'" \
  ${rclone_fast_changed[@]+"${rclone_fast_changed[@]}"}
bash -c "$restore"
"$twinfold" "$src/" "$m/mirror" Update2 /r /q >/dev/null
left=$(rsync -ani "$src/" "$x/mirror/" | grep -c '^>f' || true)
[ "$left" = 0 ] || echo "  WARNING: $left files were not updated" >&2
bash -c "$restore"
rclone_once share-changed-$n "$restore" "$x/mirror" "$src" mirror
bash -c "$restore"

# A Sync both ways: 5% changed on the local side (as above) and another 5%
# on the share's side; both are put back before every run.
other=$scratch/shared-changed$n other_manifest=$scratch/shared-changed$n.manifest
if [ "$(cat "$other.done" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$other" "$other.done"
  cp -a "$s" "$other"
  echo "  changing $fraction of $other: $($gen change "$other" "$fraction" "$other_manifest" --seed 7)" >&2
  echo "$stamp" >"$other.done"
fi
both="rm -rf '$scratch/local-side' '$x/sync' && cp -a '$src' '$scratch/local-side' && cp -a '$other' '$x/sync'"
bench "share-sync-$n" 1 "$both" "/j1=1" \
  Twinfold "'$twinfold' '$scratch/local-side/' '$m/sync' Sync /r /q" \
  "/j1" "'$twinfold' '$scratch/local-side/' '$m/sync' Sync /r /q /j1" \
  "rsync -au both ways" "bash -c \"rsync -au '$scratch/local-side/' '$m/sync/' && rsync -au '$m/sync/' '$scratch/local-side/'\"" \
  "cp -au both ways" "bash -c \"cp -au '$scratch/local-side/.' '$m/sync' && cp -au '$m/sync/.' '$scratch/local-side'\""
bash -c "$both"
"$twinfold" "$scratch/local-side/" "$m/sync" Sync /r /q >/dev/null
left=$(rsync -ani --update "$scratch/local-side/" "$x/sync/" | grep -c '^>f' || true)
left2=$(rsync -ani --update "$x/sync/" "$scratch/local-side/" | grep -c '^>f' || true)
[ "$left" = 0 ] && [ "$left2" = 0 ] || echo "  WARNING: $left and $left2 files were not synchronised" >&2
rm -rf "$scratch/local-side" "$x/sync"

# A fresh copy into an empty folder of the share (FRESH_RUNS runs: the
# longest job, last).
fresh="rm -rf '$x/fresh' && mkdir '$x/fresh'"
all_runs=$runs runs=${FRESH_RUNS:-$runs}
bench "share-fresh-$n" 0 "$fresh" "cp -a=0.3;/j1=1" \
  Twinfold "'$twinfold' '$s/' '$m/fresh' Update2 /r /q" \
  "/j1" "'$twinfold' '$s/' '$m/fresh' Update2 /r /q /j1" \
  "cp -a" "cp -a '$s/.' '$m/fresh'" \
  "rsync -a" "rsync -a '$s/' '$m/fresh/'" \
  ${rclone_fast_fresh[@]+"${rclone_fast_fresh[@]}"}
runs=$all_runs
rclone_once share-fresh-$n "$fresh" "$x/fresh" "$s" fresh

rm -rf "$x/fresh"
echo
python3 "$perf_dir/report.py" table "$summary"
