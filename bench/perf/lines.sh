#!/usr/bin/env bash
# Output to a file, each line flushed as it ends: a List of 100,000 names
# ("List1 All1 /r") and a fresh copy of 10,000 files ("Update2 /r", its
# "Copying " lines), both with standard output redirected to a file, against
# the build named by BEFORE (the same commands; default: this build, which
# only shows the spread). The target is emptied before every copy.
#   BEFORE=/path/to/old/Twinfold bench/perf/lines.sh [SCRATCH_DIR]
source "$(dirname "$0")/common.sh"
before=${BEFORE:-$twinfold}
tree t100000 100000
tree t10000 10000
s=$scratch/t100000 e=$scratch/lines-empty out=$scratch/lines.out
mkdir -p "$e"
bench "list-100k-to-file" 1 "" "before=1.05" \
  Twinfold "bash -c \"exec '$twinfold' '$s/' '$e' List1 All1 /r >'$out'\"" \
  before "bash -c \"exec '$before' '$s/' '$e' List1 All1 /r >'$out'\""
grep -c . "$out" | sed 's/^/  lines of the listing: /'
s=$scratch/t10000 f=$scratch/lines-fresh
empty="rm -rf '$f' && mkdir '$f' && sync"
bench "fresh-10k-to-file" 1 "$empty" "before=1.05" \
  Twinfold "bash -c \"exec '$twinfold' '$s/' '$f' Update2 /r >'$out'\"" \
  before "bash -c \"exec '$before' '$s/' '$f' Update2 /r >'$out'\""
grep -c '^Copying ' "$out" | sed 's/^/  copy lines: /'
rm -rf "$f"
