#!/usr/bin/env bash
# Cost per file of one directory pair: "Twinfold A/ B Update2 /q" (nothing to
# do) on flat pairs of 1,000 to 200,000 files, beside the floor. The cost per
# file is (median - median of an empty pair) / files; it should stay flat.
# Also the peak memory of the 100,000-file pair.
#   bench/perf/flat.sh [SCRATCH_DIR]      (SIZES="1000 10000 100000 200000")
source "$(dirname "$0")/common.sh"
sizes=${SIZES:-1000 10000 100000 200000}
all_runs=$runs
for n in 0 $sizes; do
  tree "flat$n" "$n" --flat --large-every 0 --small-max 2048
  mirror "flat$n" "flat${n}b"
  a=$scratch/flat$n b=$scratch/flat${n}b
  # Small pairs take a few milliseconds: more runs steady their medians.
  runs=$all_runs
  [ "$n" -gt 10000 ] || runs=$((all_runs * 6))
  bench "flat-$n" 3 "" "" \
    Twinfold "'$twinfold' '$a/' '$b' Update2 /q" \
    floor "'$floor' scan '$a' '$b'"
done
runs=$all_runs
python3 - "$scratch/json" "$summary" $sizes <<'PY'
import json, sys
jdir, summary, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
med = lambda n: [r["median"] for r in json.load(open("%s/flat-%d.json" % (jdir, n)))["results"]]
base = med(0)
print("  %8s %16s %16s" % ("files", "Twinfold ns/file", "floor ns/file"))
cost = {}
for n in sizes:
    m = med(n)
    cost[n] = [(m[i] - base[i]) / n * 1e9 for i in range(2)]
    print("  %8d %16.0f %16.0f" % (n, cost[n][0], cost[n][1]))
tf = [cost[n][0] for n in sizes]
spread = max(tf) / min(tf)
print("  Twinfold cost per file, largest / smallest: %.3f" % spread)
with open(summary, "a") as f:
    f.write("flat %d-%d cost/file\tmax/min\t%.0f ns\t%.0f ns\t%.3f\t1.3\n"
            % (sizes[0], sizes[-1], max(tf), min(tf), spread))
    f.write("flat %d cost/file\tfloor\t%.0f ns\t%.0f ns\t%.3f\t-\n"
            % (sizes[-1], cost[sizes[-1]][0], cost[sizes[-1]][1], cost[sizes[-1]][0] / cost[sizes[-1]][1]))
PY
a=$scratch/flat100000 b=$scratch/flat100000b
if [ -d "$a" ]; then
  memory "flat-100000 memory KiB" "" 65536 "'$twinfold' '$a/' '$b' Update2 /q" \
    "rsync -a" "rsync -a '$a/' '$b/'"
fi
