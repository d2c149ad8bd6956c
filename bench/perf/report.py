#!/usr/bin/env python3
"""Tables of the benchmark results.

  report.py times JOB JSON SUMMARY TARGETS
      Prints the median, minimum and maximum of every command of a hyperfine
      JSON export and the ratio of the first command (Twinfold) to each other
      one, and appends one row per peer to SUMMARY. TARGETS is
      "PEER=RATIO;..." (may be empty): the largest ratios aimed at.
  report.py row SUMMARY JOB PEER VALUE PEER_VALUE RATIO TARGET
      Appends one row as it is.
  report.py table SUMMARY
      Prints the summary table.
"""
import json
import sys


def append(summary, job, peer, mine, theirs, ratio, target):
    with open(summary, "a") as f:
        f.write("\t".join([job, peer, mine, theirs, ratio, target]) + "\n")


def verdict(ratio, target):
    if target in ("", "-"):
        return ""
    return "ok" if float(ratio) <= float(target) else "MISSED"


def times(job, path, summary, targets):
    with open(path) as f:
        results = json.load(f)["results"]
    goals = dict(t.split("=", 1) for t in targets.split(";") if t)
    first = results[0]
    print("  %-26s %10s %10s %10s %8s" % ("command", "median s", "min s", "max s", "ratio"))
    for r in results:
        ratio = first["median"] / r["median"] if r["median"] > 0 else float("inf")
        print("  %-26s %10.4f %10.4f %10.4f %8s" % (r["command"], r["median"], r["min"], r["max"],
                                                     "" if r is first else "%.3f" % ratio))
        if r is not first:
            append(summary, job, r["command"], "%.4f" % first["median"], "%.4f" % r["median"],
                   "%.3f" % ratio, goals.get(r["command"], "-"))


def table(summary):
    rows = [line.rstrip("\n").split("\t") for line in open(summary) if line.strip()]
    head = ("job", "peer", "Twinfold", "peer value", "ratio", "target", "")
    widths = [max(len(r[i]) for r in rows + [list(head)]) for i in range(6)]
    fmt = "  ".join("%%-%ds" % w for w in widths) + "  %s"
    print(fmt % head)
    for r in rows:
        print(fmt % (r[0], r[1], r[2], r[3], r[4], r[5], verdict(r[4], r[5])))


def main():
    cmd = sys.argv[1]
    if cmd == "times":
        times(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    elif cmd == "row":
        append(*sys.argv[2:9])
    elif cmd == "table":
        table(sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
