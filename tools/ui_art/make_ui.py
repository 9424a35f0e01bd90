"""Draws every interface picture into assets/pictures/ (deterministic)."""
import json
import os
import sys

import coins
import dice
import effects
import icons
import items
import title
import widgets


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "pictures")
    out = os.path.normpath(out)
    for part in (dice, coins, widgets, icons, items, effects, title):
        part.build(out)
        print(f"drew {part.__name__}")
    # Insets in pixels of the picture: [left, top, right, bottom].
    lines = [f"  {json.dumps(k)}: {json.dumps(v)}" for k, v in sorted(widgets.NINESLICE.items())]
    with open(os.path.join(out, "ui", "nineslice.json"), "w", encoding="utf-8") as f:
        f.write("{\n" + ",\n".join(lines) + "\n}\n")


if __name__ == "__main__":
    main()
