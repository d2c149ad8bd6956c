#!/usr/bin/env bash
# Byte comparison: "Twinfold A B List1 ByteMatches /q" on two identical 1 GiB
# files against cmp, and with /r on two identical trees of 10,000 small files
# against diff -rq; the floor reads both files once in 1 MiB blocks. A list
# of the trees needs their entries with sizes and times too: "floor+scan"
# adds that reading of both trees to the floor; "floor par" does both on eight
# threads, each file opened by name in its directory.
#   bench/perf/compare.sh [SCRATCH_DIR]      (BIG_MIB=1024, SMALL=10000)
source "$(dirname "$0")/common.sh"
mib=${BIG_MIB:-1024}
a=$scratch/bigA b=$scratch/bigB
if [ "$(cat "$scratch/big.done" 2>/dev/null)" != "$mib" ]; then
  rm -rf "$a" "$b"
  mkdir -p "$a" "$b"
  head -c "$((mib << 20))" /dev/urandom >"$a/one.bin"
  cp "$a/one.bin" "$b/one.bin"
  echo "$mib" >"$scratch/big.done"
fi
bench "compare-${mib}MiB" 1 "" "floor=0.8" \
  Twinfold "'$twinfold' '$a/one.bin' '$b' List1 ByteMatches /q" \
  cmp "cmp '$a/one.bin' '$b/one.bin'" \
  floor "'$floor' read '$a/one.bin' '$b/one.bin'"
"$twinfold" "$a/one.bin" "$b" List1 ByteMatches /q | grep -q one.bin \
  || echo "  WARNING: the identical files were not found equal" >&2
memory "compare-${mib}MiB memory KiB" "" - "'$twinfold' '$a/one.bin' '$b' List1 ByteMatches /q" \
  cmp "cmp '$a/one.bin' '$b/one.bin'"

n=${SMALL:-10000}
tree "s$n" "$n" --large-every 0 --small-max 65536
mirror "s$n" "s${n}b"
s=$scratch/s$n t=$scratch/s${n}b
bench "compare-$n-small" 2 "" "diff -rq=0.5" \
  Twinfold "'$twinfold' '$s/' '$t' List1 ByteMatches /r /q" \
  "diff -rq" "diff -rq '$s' '$t'" \
  floor "'$floor' read '$s' '$t'" \
  "floor+scan" "bash -c \"'$floor' scan '$s' '$t' && '$floor' read '$s' '$t'\"" \
  "floor par" "'$floor' par '$s' '$t'"
[ -n "$("$twinfold" "$s/" "$t" List1 ByteMatches /r /q)" ] \
  && [ -z "$("$twinfold" "$s/" "$t" List1 ByteMismatches DifferentLength OnlyB /r /q)" ] \
  || echo "  WARNING: the identical trees were not found equal" >&2
memory "compare-$n-small memory KiB" "" - "'$twinfold' '$s/' '$t' List1 ByteMatches /r /q" \
  "diff -rq" "diff -rq '$s' '$t'"
