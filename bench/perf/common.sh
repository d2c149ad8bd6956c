# Shared by the job scripts of bench/perf: sourced, never run.
#   job.sh [SCRATCH_DIR]     (default build/perf-scratch; never inside the sources)
# Environment: TWINFOLD (default build/native/bin/Twinfold), RUNS (default 5),
# SUMMARY (the table the rows are added to; default SCRATCH_DIR/summary.tsv).
set -euo pipefail
perf_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$perf_dir/../.." && pwd)
scratch=${1:-$repo/build/perf-scratch}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
runs=${RUNS:-5}
summary=${SUMMARY:-$scratch/summary.tsv}
twinfold=${TWINFOLD:-$repo/build/native/bin/Twinfold}
[ -x "$twinfold" ] || { echo "no Twinfold at $twinfold (build it, or set TWINFOLD)" >&2; exit 1; }
twinfold=$(cd "$(dirname "$twinfold")" && pwd)/$(basename "$twinfold")
gen="python3 $perf_dir/gen_tree.py"
report="python3 $perf_dir/report.py"
mkdir -p "$scratch/json" "$scratch/bin"

need() {  # need COMMAND PACKAGE
  command -v "$1" >/dev/null && return
  apt-get install -y "$2" >/dev/null 2>&1 || { apt-get update >/dev/null && apt-get install -y "$2" >/dev/null; }
}
need hyperfine hyperfine
need rsync rsync
[ -x /usr/bin/time ] || need /usr/bin/time time

floor=$scratch/bin/floor
if [ ! -x "$floor" ] || [ "$perf_dir/floor.c" -nt "$floor" ]; then
  cc -O2 -pthread -o "$floor" "$perf_dir/floor.c"
fi

# tree NAME FILES [gen_tree.py make options]: makes SCRATCH/NAME once.
tree() {
  local name=$1 files=$2
  shift 2
  local stamp="$files $*"
  if [ "$(cat "$scratch/$name.done" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "${scratch:?}/$name" "$scratch/$name.done"
    echo "  making $name ($files files) ..." >&2
    $gen make "$scratch/$name" "$files" "$@"
    echo "$stamp" >"$scratch/$name.done"
  fi
}

# mirror SOURCE NAME: an exact copy of SCRATCH/SOURCE as SCRATCH/NAME, once.
mirror() {
  local src=$1 name=$2
  if [ "$(cat "$scratch/$name.done" 2>/dev/null)" != "copy of $(cat "$scratch/$src.done")" ]; then
    rm -rf "${scratch:?}/$name" "$scratch/$name.done"
    cp -a "$scratch/$src" "$scratch/$name"
    echo "copy of $(cat "$scratch/$src.done")" >"$scratch/$name.done"
  fi
}

# bench JOB WARMUP PREPARE TARGETS NAME CMD [NAME CMD ...]: times the commands
# side by side in one hyperfine run (the first is Twinfold) and prints their
# medians and the ratios. PREPARE is run before every run ("" for none);
# TARGETS is "peer=ratio;..." for the ratios aimed at.
bench() {
  local job=$1 warmup=$2 prepare=$3 targets=$4
  shift 4
  local args=(--style none -N --warmup "$warmup" --runs "$runs" --export-json "$scratch/json/$job.json")
  [ -z "$prepare" ] || args+=(--prepare "bash -c \"$prepare\"")
  while [ $# -gt 0 ]; do
    args+=(-n "$1" "$2")
    shift 2
  done
  echo "== $job"
  hyperfine "${args[@]}" >"$scratch/json/$job.log" 2>&1 || { cat "$scratch/json/$job.log" >&2; exit 1; }
  $report times "$job" "$scratch/json/$job.json" "$summary" "$targets"
}

# peak_kib PREPARE CMD: the peak resident memory of one run of CMD (a shell
# command line), in KiB.
peak_kib() {
  [ -z "$1" ] || bash -c "$1"
  /usr/bin/time -v -o "$scratch/time.out" bash -c "exec $2" >/dev/null 2>&1 || true
  sed -n 's/.*Maximum resident set size (kbytes): *//p' "$scratch/time.out"
}

# memory JOB PREPARE LIMIT_KIB TWINFOLD_CMD [PEER_NAME PEER_CMD ...]: peak
# memory of Twinfold against a limit ("-" for none) and against each peer.
memory() {
  local job=$1 prepare=$2 limit=$3 cmd=$4 mine theirs
  shift 4
  mine=$(peak_kib "$prepare" "$cmd")
  echo "  peak memory: Twinfold ${mine} KiB (limit ${limit} KiB)"
  [ "$limit" = - ] || $report row "$summary" "$job" "limit" "$mine" "$limit" \
    "$(awk -v a="$mine" -v b="$limit" 'BEGIN { printf "%.3f", a / b }')" 1
  while [ $# -gt 0 ]; do
    theirs=$(peak_kib "$prepare" "$2")
    echo "  peak memory: $1 ${theirs} KiB"
    $report row "$summary" "$job" "$1" "$mine" "$theirs" \
      "$(awk -v a="$mine" -v b="$theirs" 'BEGIN { printf "%.3f", a / b }')" -
    shift 2
  done
}

# Starts the SSHFS share of scripts/share in $scratch/share, stopped when the
# script ends, and reads its names (SHARE_MOUNT, SHARE_EXPORT). Where the
# share cannot be had the script ends here with 0 (scripts/share said why).
start_share() {
  share=$scratch/share
  local rc=0
  "$repo/scripts/share" start "$share" || rc=$?
  [ $rc != 77 ] || exit 0
  [ $rc = 0 ] || exit $rc
  trap '"$repo/scripts/share" stop "$share"' EXIT
  # shellcheck disable=SC1091
  source "$share/share.env"
}
