#!/usr/bin/env bash
# Checks that every tracked C/C++ source matches .clang-format and that no include climbs with
# ".." (an include names its file from a layer root, so the layer wall can see it); lists the
# files that fail and exits non-zero when there are any. Run from anywhere inside the repository.
set -uo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
climbing=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  while IFS= read -r hit; do climbing+=("$f:$hit"); done \
    < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\.' "$f")
done
status=0
if [ "${#bad[@]}" -gt 0 ]; then
  echo "These ${#bad[@]} files differ from .clang-format (fix: clang-format -i <file>):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  status=1
fi
if [ "${#climbing[@]}" -gt 0 ]; then
  echo "These includes climb with \"..\" (name the file from its layer, e.g. \"core/GameMain.h\"):" >&2
  printf '  %s\n' "${climbing[@]}" >&2
  status=1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "Formatting: all ${#files[@]} C/C++ sources match .clang-format; no include climbs with \"..\"."
