#!/usr/bin/env bash
# System calls per file, counted with strace -f -c (all threads), on a tree of
# 10,000 files of 100 files a directory: the scan floor, no change, a fresh
# copy, "Sync" of two trees of which each side changed 5%, and "ByteMatches
# /r" of two identical trees with its listing written to a file. Counts are
# stable from run to run where times are not, so each job runs once.
#   bench/perf/syscalls.sh [SCRATCH_DIR]      (FILES=10000, PER_DIR=100)
#   TWINFOLD_SWITCHES: added to every Twinfold command line (e.g. "/j1")
source "$(dirname "$0")/common.sh"
need strace strace
files=${FILES:-10000} per_dir=${PER_DIR:-100}
switches=${TWINFOLD_SWITCHES:-}
t=sys$files m=sys${files}m
tree "$t" "$files" --per-dir "$per_dir" --large-every 0
mirror "$t" "$m"
s=$scratch/$t

# calls CMD: the number of system calls of one run of CMD (a shell command
# line), counted over every thread and child.
calls() {
  strace -f -c -o "$scratch/strace.out" bash -c "exec $1" >"$scratch/strace.stdout" 2>&1 || true
  awk '$NF == "total" { print $4 }' "$scratch/strace.out"
}

# row NAME CALLS TARGET: prints and records calls per file.
row() {
  local per
  per=$(awk -v c="$2" -v n="$files" 'BEGIN { printf "%.2f", c / n }')
  echo "  $1: $2 calls, $per a file${3:+ (target $3)}"
  $report row "$summary" "syscalls-$files $1" "calls a file" "$per" "-" "$per" "${3:--}"
}

echo "== syscalls-$files ($per_dir files a directory${switches:+, $switches})"
floor=$(calls "'$floor' scan '$s' '$scratch/$m'")
row "scan floor" "$floor" ""
row "no change" "$(calls "'$twinfold' '$s/' '$scratch/$m' Update2 /r /q $switches")" \
  "$(awk -v c="$floor" -v n="$files" 'BEGIN { printf "%.2f", 1.02 * c / n }')"

fresh=$scratch/sysfresh
rm -rf "$fresh" && mkdir "$fresh"
row "fresh copy" "$(calls "'$twinfold' '$s/' '$fresh' Update2 /r /q $switches")" 8.6
rm -rf "$fresh"

# Two sides that each changed 5% of their files since they were equal; made
# anew for the run, since Sync brings them together.
one=$scratch/syssync1 two=$scratch/syssync2
rm -rf "$one" "$two"
cp -a "$s" "$one" && cp -a "$s" "$two"
$gen change "$one" 0.05 "$scratch/syssync1.manifest" --seed 11 >/dev/null
$gen change "$two" 0.05 "$scratch/syssync2.manifest" --seed 12 >/dev/null
row "Sync, 5% changed each side" "$(calls "'$twinfold' '$one/' '$two' Sync /r /q $switches")" 3.6
rm -rf "$one" "$two"

list=$scratch/sysbytes.out
row "ByteMatches /r, listed to a file" \
  "$(calls "'$twinfold' '$s/' '$scratch/$m' List1 ByteMatches /r $switches >'$list'")" 9.0
[ "$(grep -c . "$list")" -ge "$files" ] || echo "  WARNING: the listing has fewer lines than files" >&2
