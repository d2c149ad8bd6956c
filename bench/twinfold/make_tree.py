#!/usr/bin/env python3
"""Writes a tree of N small files in nested directories (three levels, 100
files a directory), with contents and times that depend only on N."""
import os
import random
import sys


def main() -> None:
    root, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(count)
    per_dir = 100
    for i in range(count):
        d = i // per_dir
        path = os.path.join(root, f"a{d // 100:02d}", f"b{(d // 10) % 10}", f"c{d % 10}")
        if i % per_dir == 0:
            os.makedirs(path, exist_ok=True)
        name = os.path.join(path, f"file{i:06d}.dat")
        with open(name, "wb") as f:
            f.write(rng.randbytes(rng.randint(100, 4000)))
        t = 1_600_000_000 + i * 2
        os.utime(name, (t, t))


if __name__ == "__main__":
    main()
