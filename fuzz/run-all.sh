#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a bounded time from a
# scratch copy of its committed corpus; fails when any target fails.
#   fuzz/run-all.sh [seconds-per-target] [build-dir]
# A failing input is kept as crash-* / leak-* / timeout-* in the scratch
# directory that is printed; add it to fuzz/corpus/<target>/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-7}
build=${2:-build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j8 --target fuzzers

scratch=$(mktemp -d "${TMPDIR:-/tmp}/suite-fuzz.XXXXXX")
failed=()
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  work="$scratch/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -R "$corpus". "$work/corpus/"
  echo "== $target (${seconds}s)"
  if ! "$build/bin/$target" "$work/corpus" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$work/artifacts/" -print_final_stats=1 >"$work/log" 2>&1; then
    failed+=("$target")
    tail -n 40 "$work/log"
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work/log" | tail -n 2 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]} (inputs and logs in $scratch)"
  exit 1
fi
rm -rf "$scratch"
echo "all fuzz targets passed"
