#!/usr/bin/env bash
# A real tree full of links to files: a copy of /usr/share/man mirrored onto a
# mutated copy of itself (files deleted, made longer, older, replaced by links
# to files of their own directory or another, links replaced by files or
# removed, files added). "Mirror2 /r" runs with "/j1", by default and with
# "/n" on three copies of the mutated tree; their lines must agree, and both
# real runs must leave the tree equal to the source (files and contents,
# links followed), but for names that were links leading nowhere when listed
# (each with its WARNING line, left alone).
#   bench/perf/man-mirror.sh [SCRATCH_DIR]   (SEED=1, NODANGLE=1 keeps the
#   deletions off files that links lead to)
set -u
repo=$(cd "$(dirname "$0")/../.." && pwd)
w=${1:-$repo/build/perf-scratch}/man-mirror
twinfold=${TWINFOLD:-$repo/build/native/bin/Twinfold}
rm -rf "$w" && mkdir -p "$w"
cp -a /usr/share/man "$w/src" && cp -a "$w/src" "$w/base"
cd "$w/base" || exit 1
RANDOM=${SEED:-1}
mapfile -t files < <(find . -type f | sort)
mapfile -t links < <(find . -type l | sort)
n=${#files[@]}
declare -A led
if [ "${NODANGLE:-0}" = 1 ]; then
  while read -r t; do led[$t]=1; done < <(find . -type l -exec realpath --relative-to=. {} \; | sed 's#^#./#')
fi
for ((i = 0; i < n; i += 7)); do
  f=${files[$i]} d=$(dirname "${files[$i]}")
  case $((RANDOM % 6)) in
    0) [ -z "${led[$f]:-}" ] && rm -f "$f" ;;
    1) printf x >>"$f" ;;
    2) touch -d 2001-01-01 "$f" ;;
    3) t=${files[$(((i + 3) % n))]}; rm -f "$f"; ln -s "$(realpath --relative-to="$d" "$t")" "$f" ;;
    4) o=$(ls "$d" | head -1); [ "$d/$o" != "$f" ] && { rm -f "$f"; ln -s "$o" "$f"; } ;;
    5) cp --remove-destination "${files[$(((i + 1) % n))]}" "$f" ;;
  esac
done
for ((i = 0; i < ${#links[@]}; i += 5)); do
  l=${links[$i]}
  [ -L "$l" ] || continue
  if ((RANDOM % 2)); then cp -L "$l" "$l.tmp" 2>/dev/null && mv "$l.tmp" "$l" && touch -d 2002-02-02 "$l"
  else rm -f "$l"; fi
done
for ((i = 3; i < n; i += 97)); do echo extra >"${files[$i]}.extra"; done
cd "$w" || exit 1
for c in one many dry; do cp -a base "$c"; done
timed() {  # output file, command...
  local out=$1 s=$(date +%s.%N)
  shift
  "$@" >"$out"
  local code=$?
  echo "$code $(echo "$(date +%s.%N) - $s" | bc)"
}
read -r c1 t1 < <(timed one.out "$twinfold" src/ one Mirror2 /r /j1)
read -r c2 t2 < <(timed many.out "$twinfold" src/ many Mirror2 /r)
read -r c3 t3 < <(timed dry.out "$twinfold" src/ dry Mirror2 /r /n)
echo "/j1: exit $c1, ${t1}s; default: exit $c2, ${t2}s; /n: exit $c3; $(wc -l <one.out) lines," \
  "$(grep -c '^WARNING: Could not read file' one.out) links that led nowhere"
same() { sed -E "s#(^| )$1/#\\1one/#g" "$1.out" | cmp -s one.out - && echo "same lines" || echo "OTHER LINES"; }
echo "default against /j1: $(same many); /n against /j1: $(same dry)"
for c in one many; do echo "$c: $(diff -rq src "$c" 2>&1 | wc -l) differences from the source"; done
