#!/usr/bin/env bash
# Runs Twinfold on the two example trees: shows what an update of the backup
# would copy, updates it, and shows that nothing is left to copy.
# Git keeps no file times, so the trees are copied to build/example and their
# times are set here: every file of 1 January, except the newer notes.txt of
# the source tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
twinfold=${TWINFOLD:-$root/build/native/bin/Twinfold}
work=$root/build/example
[ -x "$twinfold" ] || { echo "Build first: cmake --preset native && cmake --build --preset native" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cp -R "$here/source" "$here/backup" "$work/"
find "$work" -type f -exec touch -d '2024-01-01 10:00:00' {} +
touch -d '2024-03-01 09:30:00' "$work/source/notes.txt"
cd "$work"

run() {
  echo
  echo "\$ Twinfold $*"
  "$twinfold" "$@"
}

echo "== What an update of backup/ would copy: files that only source/ has, and newer ones"
run source/ backup List1 Only1 Newer1 /r
echo
echo "== Files that only the backup has (an update leaves them alone)"
run source/ backup List2 Only2 /r
echo
echo "== Update the backup"
run source/ backup Update2 /r
echo
echo "== Nothing is left to copy"
run source/ backup List1 Only1 Newer1 /r
echo "(no listing)"
