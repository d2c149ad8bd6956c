#!/bin/sh
# Timings of the file lists: reading a directory of 100,000 files into a list,
# pairing two lists of 25k, 50k and 100k entries (linear time shows as a
# constant time per entry), and byte comparison of two identical 1 GiB files
# against cmp with a warm cache.
#   bench/lists/run.sh [BUILD_DIR [SCRATCH_DIR]]
set -eu
build=${1:-build/native}
scratch=${2:-$build/bench-lists}
bench=$build/bin/twinfold_bench
[ -x "$bench" ] || { echo "build it first: cmake --preset native -DSUITE_BENCH=ON && cmake --build --preset native --target twinfold_bench" >&2; exit 1; }
mkdir -p "$scratch"

if [ ! -f "$scratch/one/.done" ]; then
    echo "making two directories of 100,000 files in $scratch ..."
    python3 - "$scratch" <<'PY'
import os, sys
root = sys.argv[1]
for side in ("one", "two"):
    d = os.path.join(root, side)
    os.makedirs(d, exist_ok=True)
    for i in range(100000):
        # The second side holds the same names in other letter case, and in
        # another creation order, so pairing has real work to do.
        k = i if side == "one" else (i * 7919) % 100000
        name = "File%06d.txt" % k
        if side == "two":
            name = name.upper()
        with open(os.path.join(d, name), "w") as f:
            f.write("x")
    open(os.path.join(d, ".done"), "w").close()
PY
fi

echo "== reading a directory into a list (100,000 entries)"
"$bench" scan "$scratch/one"
"$bench" scan "$scratch/one"

echo "== pairing two lists by name"
"$bench" pair "$scratch/one" "$scratch/two" 25000 50000 100000
echo "== pairing made-up lists beyond the caches' sizes"
"$bench" pair-made-up 25000 100000 400000 1600000

echo "== byte comparison of two identical 1 GiB files"
if [ ! -f "$scratch/big2" ]; then
    head -c 1073741824 /dev/urandom >"$scratch/big1"
    cp "$scratch/big1" "$scratch/big2"
fi
cat "$scratch/big1" "$scratch/big2" >/dev/null
if command -v hyperfine >/dev/null 2>&1; then
    hyperfine --warmup 1 --runs 5 \
        "$bench compare $scratch/big1 $scratch/big2" \
        "cmp $scratch/big1 $scratch/big2"
else
    /usr/bin/time -f "twinfold_bench compare: %e s" "$bench" compare "$scratch/big1" "$scratch/big2"
    /usr/bin/time -f "cmp: %e s" cmp "$scratch/big1" "$scratch/big2"
fi
