#!/usr/bin/env bash
# Times Taskmill performing the last task of a 5,000-task list: every run reads
# the list from its start, so this is the slowest run of such a job.
# Usage: bench/taskmill/run.sh [path/to/Taskmill]   (default: build/native/bin/Taskmill)
# A Windows build (Taskmill.exe) is run under wine64.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$root/build/native/bin/Taskmill}")
runner=()
case "$program" in
  *.exe)
    export WINEDEBUG=-all
    /usr/lib/wine/wineserver -p >/dev/null 2>&1 || true
    runner=(/usr/lib/wine/wine64)
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Tasks cycle through the four kinds; the last one is a template task.
awk 'BEGIN {
  for (t = 1; t < 5000; t++) {
    k = t % 4
    if (k == 0) printf "copy file%d.txt backup\\file%d.txt\r\n", t, t
    else if (k == 1) printf "3 block %d\r\necho a %d\r\n  echo b %d\r\necho c %d\r\n", t, t, t, t
    else if (k == 2) printf "==================== %d\r\n", t
    else printf "@step one%d two%d three%d\r\n", t, t, t
  }
  printf "@step last_one last_two last_three -s_\r\n"
}' > TaskList.Txt
printf 'echo %%A\r\ncopy %%B %%C\r\nif errorlevel 1 echo failed %%A\r\n' > step.bat

prepare="printf '4999\r\n' > TaskList.Dat"
command="${runner[*]:+${runner[*]} }'$program' out"
echo "Task list: $(wc -l < TaskList.Txt) lines, $(wc -c < TaskList.Txt) bytes; program: $program"

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --warmup 3 --prepare "$prepare" "$command"
else
  eval "$prepare"
  /usr/bin/time -f '%e s elapsed, %M KB peak memory' sh -c "$command"
fi
eval "$prepare"
sh -c "$command"
echo "Counter after the run: $(tr -d '\r' < TaskList.Dat); output:"
cat out.bat
