#!/usr/bin/env bash
# Every benchmark of bench/perf, then one table of the ratios Twinfold / peer
# (times are medians in seconds, memory peaks in KiB; "ok" where a target is
# met). About ten minutes on a warm machine once the trees exist.
#   bench/perf/run-all.sh [SCRATCH_DIR]      (default build/perf-scratch)
#   TWINFOLD=path/to/Twinfold RUNS=5
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=${1:-$(cd "$here/../.." && pwd)/build/perf-scratch}
mkdir -p "$scratch"
export SUMMARY=$scratch/summary.tsv
: >"$SUMMARY"
start=$SECONDS
echo "date $(date -u +%F), nproc $(nproc), scratch file system $(df -PT "$scratch" | awk 'NR == 2 { print $2 }')"
for job in nochange fresh twocores floors changed compare flat syscalls threads; do
  "$here/$job.sh" "$scratch"
done
echo
echo "== summary ($((SECONDS - start)) s)"
python3 "$here/report.py" table "$SUMMARY"
