#!/usr/bin/env bash
# Times "Twinfold SRC DST Update2 /r /q" against "rsync -a SRC/ DST/" on trees
# of 10,000 and 100,000 files, for a mirror that is already up to date and for
# a fresh copy into an empty directory. Prints the medians and their ratios.
#
#   bench/twinfold/bench.sh [sizes...]      (default: 10000 100000)
#   TWINFOLD=path/to/Twinfold  RUNS=5  BENCH_DIR=scratch-dir
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
twinfold=${TWINFOLD:-$root/build/native/bin/Twinfold}
work=${BENCH_DIR:-$root/build/bench-twinfold}
runs=${RUNS:-5}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
[ -x "$twinfold" ] || { echo "no Twinfold at $twinfold (set TWINFOLD)" >&2; exit 1; }
twinfold=$(cd "$(dirname "$twinfold")" && pwd)/$(basename "$twinfold")
command -v rsync >/dev/null || { echo "rsync is needed for the comparison" >&2; exit 1; }
mkdir -p "$work"

# median of the numbers on standard input
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

# time_cmd NAME PREPARE COMMAND: prints the median wall time in seconds
time_cmd() {
  local name=$1 prepare=$2 cmd=$3
  if command -v hyperfine >/dev/null; then
    # Its notes (outliers and the like) would break up the table.
    hyperfine --style none --warmup 1 --runs "$runs" --prepare "$prepare" \
      --export-json "$work/$name.json" "$cmd" >/dev/null 2>"$work/$name.err" \
      || { cat "$work/$name.err" >&2; exit 1; }
    grep -o '"median": *[0-9.e+-]*' "$work/$name.json" | head -1 | sed 's/.*: *//'
  else
    for _ in $(seq "$runs"); do
      bash -c "$prepare"
      /usr/bin/time -f %e -o "$work/$name.time" bash -c "$cmd" >/dev/null 2>&1
      cat "$work/$name.time"
    done | median
  fi
}

printf '%-8s %-22s %12s %12s %8s\n' files case "Twinfold s" "rsync s" ratio
for n in "${sizes[@]}"; do
  src=$work/src-$n
  [ -d "$src" ] || python3 "$here/make_tree.py" "$src" "$n"
  mirror=$work/mirror-$n
  fresh=$work/fresh-$n
  rm -rf "$mirror"
  rsync -a "$src/" "$mirror/"

  tf_same=$(time_cmd "tf-same-$n" true "cd '$work' && '$twinfold' 'src-$n/' 'mirror-$n' Update2 /r /q")
  rs_same=$(time_cmd "rs-same-$n" true "rsync -a '$src/' '$mirror/'")
  printf '%-8s %-22s %12.3f %12.3f %8.2f\n' "$n" "mirror up to date" "$tf_same" "$rs_same" \
    "$(ratio "$tf_same" "$rs_same")"

  prep="rm -rf '$fresh' && mkdir '$fresh'"
  tf_fresh=$(time_cmd "tf-fresh-$n" "$prep" "cd '$work' && '$twinfold' 'src-$n/' 'fresh-$n' Update2 /r /q")
  rs_fresh=$(time_cmd "rs-fresh-$n" "$prep" "rsync -a '$src/' '$fresh/'")
  printf '%-8s %-22s %12.3f %12.3f %8.2f\n' "$n" "fresh copy" "$tf_fresh" "$rs_fresh" \
    "$(ratio "$tf_fresh" "$rs_fresh")"
  # The copy must be complete and equal: same names, sizes and times.
  diff <(cd "$src" && find . -type f -printf '%p %s %T@\n' | sort) \
       <(cd "$fresh" && find . -type f -printf '%p %s %T@\n' | sort) >/dev/null \
    || echo "WARNING: the fresh copy of $n files differs from its source" >&2
done
