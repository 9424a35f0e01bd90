#!/usr/bin/env bash
# Regenerates the monster pictures, the battle backgrounds and the monster table.
# Deterministic: every random choice is seeded by the stage number or scene name.
# Needs Debian's python3-cairo, python3-pil and python3-numpy.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
py=/usr/bin/python3
rm -f "$root"/assets/pictures/monsters/*.png "$root"/assets/pictures/backgrounds/*.jpg
"$py" "$here/make_art.py" monsters --out "$root/assets" >/dev/null
"$py" "$here/make_art.py" backgrounds --out "$root/assets" >/dev/null
"$py" "$root/tools/data/make_monster_table.py"
if [[ "${1:-}" == "--sheets" ]]; then
  "$py" "$here/make_art.py" sheets --out "$root/assets"
  echo "contact sheets: /tmp/monsters_sheet.png /tmp/backgrounds_sheet.png"
fi
