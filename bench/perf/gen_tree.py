#!/usr/bin/env python3
"""Seeded trees of files for the benchmarks.

  gen_tree.py make ROOT FILES [--seed S] [--flat] [--per-dir N] [--levels L] [--large-every K]
                    [--small-max B] [--small-min B]
      A tree of FILES files under ROOT (which must not exist yet): nested
      directories of uneven size and depth (--per-dir: N files in each), mostly small files and every K-th
      file a large one (0: none), mixed-case names with spaces and several
      dots, last-write times spread over 2005 to 2026. --flat puts every file
      in ROOT itself. --levels L (with --per-dir) makes the directories a
      balanced tree L levels deep instead, and --small-min spreads the small
      files' sizes evenly from that to --small-max. The same arguments give
      the same tree.
  gen_tree.py change ROOT FRACTION MANIFEST [--seed S]
      Changes that fraction of the files of ROOT: a third of them rewritten
      and made newer, a third deleted, and as many new files added beside
      others. Writes what it did to MANIFEST (lines "newer|deleted|new<TAB>path",
      paths relative to ROOT) and prints the three counts.
  gen_tree.py restore TARGET PRISTINE MANIFEST
      Undoes an update of TARGET from a changed tree: the new files of the
      manifest are removed from TARGET and the newer ones copied back from
      PRISTINE, times included.

No name begins with a dot (such files are hidden and never listed), and no
two names of one directory differ in letter case only.
"""
import argparse
import os
import random
import shutil
import sys

WORDS = ["report", "Invoice", "IMG", "notes", "Budget", "draft", "Scan", "photo",
         "Letter", "backup", "data", "Minutes", "summary", "Plan", "index", "log",
         "Contract", "readme", "Table", "export"]
EXTS = [".txt", ".DOC", ".jpg", ".PDF", ".csv", ".tar.gz", ".Xlsx", ".dat", ".bak",
        ".html", "", ".log", ".JPG", ".md"]
DIR_WORDS = ["Projects", "photos", "Old Stuff", "2019", "archive", "Clients",
             "misc", "Reports.Q3", "src", "Mail", "tmp files", "Music", "docs", "X"]
T_FIRST = 1104537600  # 2005-01-01
T_LAST = 1798761600   # 2027-01-01
POOL_SIZE = 8 << 20


def file_name(rng, serial):
    # The serial keeps names unique within a directory whatever their case.
    base = rng.choice(WORDS)
    if rng.random() < 0.3:
        base += " " + rng.choice(WORDS).lower()
    if rng.random() < 0.2:
        base += ".v%d" % rng.randint(1, 9)
    return "%s %06d%s" % (base, serial, rng.choice(EXTS))


def file_size(rng, index, large_every, small_max):
    if large_every and index % large_every == large_every - 1:
        return rng.randint(256 << 10, 4 << 20)
    # Mostly a few hundred bytes to a few KiB, some empty.
    if rng.random() < 0.01:
        return 0
    return min(small_max, int(rng.lognormvariate(7.5, 1.2)))


def make_dirs(rng, root, count):
    """Directory paths: each new one under a random earlier one, shallow ones
    likelier, at most eight levels."""
    dirs = [(root, 0)]
    for i in range(count - 1):
        parent, depth = dirs[min(len(dirs) - 1, int(rng.expovariate(1.0) * len(dirs) / 3))]
        if depth >= 8:
            parent, depth = root, 0
        name = "%s %d" % (rng.choice(DIR_WORDS), i)
        dirs.append((os.path.join(parent, name), depth + 1))
    for d, _ in dirs:
        os.makedirs(d, exist_ok=True)
    return [d for d, _ in dirs]


def write_file(path, pool, rng, size, when):
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(left, 1 << 20)
            start = rng.randrange(0, POOL_SIZE - n + 1)
            f.write(pool[start:start + n])
            left -= n
    os.utime(path, (when, when))


def balanced_dirs(root, count, levels):
    """count directories breadth first, the fewest children each that still
    reaches levels levels (root is the first)."""
    fan = 1
    while sum(fan ** k for k in range(levels)) < count:
        fan += 1
    dirs, level, serial = [root], [root], 0
    while len(dirs) < count:
        nxt = []
        for parent in level:
            for _ in range(fan):
                if len(dirs) == count:
                    break
                d = os.path.join(parent, "%s %d" % (DIR_WORDS[serial % len(DIR_WORDS)], serial))
                serial += 1
                dirs.append(d)
                nxt.append(d)
        level = nxt
    for d in dirs:
        os.makedirs(d, exist_ok=True)
    return dirs


def make(args):
    if os.path.exists(args.root):
        sys.exit("%s exists already" % args.root)
    rng = random.Random(args.seed * 1000003 + args.files)
    pool = random.Random(args.seed).randbytes(POOL_SIZE)
    os.makedirs(args.root)
    if args.flat:
        dirs = [args.root]
    elif args.levels:
        dirs = balanced_dirs(args.root, max(1, args.files // (args.per_dir or 50)), args.levels)
    else:
        dirs = make_dirs(rng, args.root, max(1, args.files // (args.per_dir or 50)))
    for i in range(args.files):
        if args.per_dir:
            d = dirs[i // args.per_dir % len(dirs)]
        else:
            # Skewed: some directories get many files, most a few dozen.
            d = dirs[min(len(dirs) - 1, int(rng.paretovariate(1.2)) - 1) if rng.random() < 0.2
                     else rng.randrange(len(dirs))]
        size = (rng.randint(args.small_min, args.small_max) if args.small_min
                else file_size(rng, i, args.large_every, args.small_max))
        when = rng.randrange(T_FIRST, T_LAST)
        write_file(os.path.join(d, file_name(rng, i)), pool, rng, size, when)


def change(args):
    rng = random.Random(args.seed)
    pool = random.Random(args.seed + 1).randbytes(POOL_SIZE)
    files = []
    for d, _, names in os.walk(args.root):
        files.extend(os.path.join(d, n) for n in sorted(names))
    files.sort()
    picked = rng.sample(files, int(len(files) * args.fraction))
    newer = deleted = added = 0
    log = []
    for k, path in enumerate(picked):
        kind = k % 3
        if kind == 0:
            st = os.stat(path)
            size = max(1, st.st_size + rng.randint(-100, 100))
            write_file(path, pool, rng, size, max(st.st_mtime + 3600, T_LAST - 86400 * 30))
            newer += 1
            log.append(("newer", path))
        elif kind == 1:
            os.remove(path)
            deleted += 1
            log.append(("deleted", path))
        else:
            new = os.path.join(os.path.dirname(path), "New " + file_name(rng, 900000 + k))
            write_file(new, pool, rng, rng.randint(1, 20000), T_LAST - 86400)
            added += 1
            log.append(("new", new))
    with open(args.manifest, "w") as f:
        for kind, path in log:
            f.write("%s\t%s\n" % (kind, os.path.relpath(path, args.root)))
    print("newer %d deleted %d new %d" % (newer, deleted, added))


def restore(args):
    with open(args.manifest) as f:
        for line in f:
            kind, rel = line.rstrip("\n").split("\t", 1)
            target = os.path.join(args.target, rel)
            if kind == "new":
                if os.path.exists(target):
                    os.remove(target)
            elif kind == "newer":
                shutil.copy2(os.path.join(args.pristine, rel), target)


def main():
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="cmd", required=True)
    m = sub.add_parser("make")
    m.add_argument("root")
    m.add_argument("files", type=int)
    m.add_argument("--seed", type=int, default=1)
    m.add_argument("--flat", action="store_true")
    m.add_argument("--per-dir", type=int, default=0)
    m.add_argument("--large-every", type=int, default=1000)
    m.add_argument("--small-max", type=int, default=256 << 10)
    m.add_argument("--small-min", type=int, default=0)
    m.add_argument("--levels", type=int, default=0)
    c = sub.add_parser("change")
    c.add_argument("root")
    c.add_argument("fraction", type=float)
    c.add_argument("manifest")
    c.add_argument("--seed", type=int, default=7)
    r = sub.add_parser("restore")
    r.add_argument("target")
    r.add_argument("pristine")
    r.add_argument("manifest")
    args = p.parse_args()
    {"make": make, "change": change, "restore": restore}[args.cmd](args)


if __name__ == "__main__":
    main()
