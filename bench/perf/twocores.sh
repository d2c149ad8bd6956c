#!/usr/bin/env bash
# The 10,000-file tree on two processors only (taskset -c 0,1): a fresh copy,
# Twinfold with its default workers against cp -a on the same two (the target
# is emptied before every run); and an update that finds nothing to do, the
# default workers against "/j2", one worker a processor. Each also against
# the floor on eight threads pinned to the same two (bench/perf/floors.sh
# has the byte comparison and all processors too).
#   bench/perf/twocores.sh [SCRATCH_DIR]
source "$(dirname "$0")/common.sh"
command -v taskset >/dev/null || need taskset util-linux
tree t10000 10000
mirror t10000 m10000
s=$scratch/t10000 f=$scratch/fresh2c m=$scratch/m10000
empty="rm -rf '$f' && mkdir '$f' && sync"
bench "fresh-10000-two-processors" 1 "$empty" "cp -a=0.7" \
  Twinfold "taskset -c 0,1 '$twinfold' '$s/' '$f' Update2 /r /q" \
  "cp -a" "taskset -c 0,1 cp -a '$s/.' '$f'" \
  "floor pcopy" "taskset -c 0,1 '$floor' pcopy '$s' '$f'"
rm -rf "$f"
bench "nochange-10000-two-processors" 2 "" "" \
  Twinfold "taskset -c 0,1 '$twinfold' '$s/' '$m' Update2 /r /q" \
  "/j2" "taskset -c 0,1 '$twinfold' '$s/' '$m' Update2 /r /q /j2" \
  "floor pscan" "taskset -c 0,1 '$floor' pscan '$s' '$m'"
