#!/usr/bin/env python3
"""Reads the log of an --autoplay run and prints, in Markdown: when each milestone came (new
dice and stages), when chests, items and BP shop boosts came, the dimension resets, and the
longest stretch of play in which nothing new happened.

    tools/balance/report.py LOG [--summary LINE]

"Something new" is a new die, a stage milestone (every tenth stage and the story stages), an
item taken or bought, a boost or a dimension reset.
"""
import argparse
import re
import sys

LINE = re.compile(r"^autoplay: (.+) at (\d+) s$")


def hms(s):
    return f"{s // 3600}:{s % 3600 // 60:02d}:{s % 60:02d}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("log")
    ap.add_argument("--summary", default="")
    a = ap.parse_args()
    events = []
    with open(a.log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if m:
                events.append((int(m.group(2)), m.group(1)))

    print("| Milestone | Game time (h:mm:ss) |")
    print("|---|---|")
    for t, what in events:
        kind, _, n = what.partition(" ")
        if kind == "die":
            print(f"| die {n} bought | {hms(t)} |")
        elif kind == "stage":
            print(f"| stage {n} reached | {hms(t)} |")
    print()

    # Items and boosts, grouped by run (a dimension reset starts a new run).
    runs = [[]]
    for t, what in events:
        if what == "dimension reset":
            runs.append([])
        elif what.startswith(("item ", "boost ", "chest ")):
            runs[-1].append((t, what))
    print("| Run | Chests | Items taken | Items bought | Boosts | First item | Last item |")
    print("|---|---|---|---|---|---|---|")
    for i, run in enumerate(runs):
        chests = sum(1 for _, w in run if w.startswith("chest"))
        taken = [t for t, w in run if w.endswith("taken")]
        bought = [t for t, w in run if w.endswith("bought")]
        boosts = sum(1 for _, w in run if w.startswith("boost"))
        items = sorted(taken + bought)
        first = hms(items[0]) if items else "-"
        last = hms(items[-1]) if items else "-"
        print(f"| {i + 1} | {chests} | {len(taken)} | {len(bought)} | {boosts} | {first} | {last} |")
    print()

    resets = [t for t, w in events if w == "dimension reset"]
    print(f"Dimension resets: {len(resets)}" +
          (f" (first at {hms(resets[0])})" if resets else ""))
    news = sorted({0} | {t for t, w in events
                         if w.startswith(("die ", "stage ", "item ", "boost ", "dimension"))})
    end = int(float(re.search(r"([\d.]+) s game time", a.summary).group(1))) \
        if re.search(r"([\d.]+) s game time", a.summary) else news[-1]
    news.append(end)
    gap = max(((b - a0, a0, b) for a0, b in zip(news, news[1:])), default=(0, 0, 0))
    print()
    print(f"Longest stretch without anything new: {hms(gap[0])} "
          f"(from {hms(gap[1])} to {hms(gap[2])})")
    # The same up to the last story stage, where the story's pace matters most.
    last = next((t for t, w in events if w == "stage 182"), None)
    if last is not None:
        upto = [t for t in news if t <= last]
        g182 = max(((b - a0, a0, b) for a0, b in zip(upto, upto[1:])), default=(0, 0, 0))
        print()
        print(f"Longest stretch up to stage 182: {hms(g182[0])} "
              f"(from {hms(g182[1])} to {hms(g182[2])})")
    if a.summary:
        print()
        print(f"End of run: {a.summary}")


if __name__ == "__main__":
    sys.exit(main())
