#!/usr/bin/env bash
# The tree's layout rules, checked on the committed sources:
#  - no Qt Widgets below the window: library/, render/, report/, formats/,
#    upkeep/ and editor/editing/ include no Qt Widgets header and link no
#    Qt6::Widgets;
#  - one include root: a quoted include names the file's place in the tree
#    ("render/canvas/Canvas.h"), never a bare name;
#  - modal dialogs go through the prompts: no QMessageBox or QFileDialog in
#    the editor and the code it is built from, except editor/QtUserPrompts.*.
#    (The updater is a program of its own with its own window; the tests look
#    at the real dialogs the prompts open.)
# Prints each offending line and fails when there is one.
# Usage: layout-check.sh [QT_WIDGETS_INCLUDE_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

widgets_dir="${1:-}"
if [ -z "$widgets_dir" ]; then
  for d in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
    [ -d "$d" ] && widgets_dir="$d" && break
  done
fi
if [ -z "$widgets_dir" ] || [ ! -d "$widgets_dir" ]; then
  echo "layout-check: Qt Widgets headers not found (pass their folder)" >&2
  exit 2
fi

# The committed sources, or every file where the tree is not a git checkout
# (an unpacked source archive).
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files "$@"
  else
    find "$@" -type f
  fi
}

widget_free=(library render report formats upkeep editor/editing)
failed=0
fail() { echo "layout-check: $1"; failed=1; }

# Every header the Qt Widgets module installs, by its include name.
declare -A widget_header=()
while IFS= read -r name; do widget_header["$name"]=1; done < <(ls "$widgets_dir")

existing=()
for d in "${widget_free[@]}"; do [ -d "$d" ] && existing+=("$d"); done

while IFS= read -r file; do
  while IFS=: read -r line text; do
    name=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1/' <<<"$text")
    base="${name#QtWidgets/}"
    if [ "$name" != "$base" ] || [ -n "${widget_header[$base]:-}" ]; then
      fail "$file:$line: Qt Widgets header <$name> below the window"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file" || true)
done < <(list_files "${existing[@]}" | grep -E '\.(h|hpp|cpp)$' || true)

while IFS= read -r file; do
  while IFS= read -r hit; do fail "$file:$hit: links Qt Widgets below the window"; done \
    < <(grep -nE 'Qt6?::Widgets|Qt6?Widgets' "$file" | cut -d: -f1 || true)
done < <(list_files "${existing[@]}" | grep -E '(^|/)CMakeLists\.txt$' || true)

while IFS= read -r hit; do
  fail "$hit: QMessageBox/QFileDialog outside the prompts (editor/QtUserPrompts.*)"
done < <(list_files editor library render report formats tools platform | grep -E '\.(h|hpp|cpp)$' |
  grep -vE '^editor/QtUserPrompts\.(h|cpp)$' | xargs -r grep -nHwE 'QMessageBox|QFileDialog' || true)

while IFS= read -r hit; do
  fail "$hit: a quoted include names the file's path from the tree's root"
done < <(list_files | grep -E '\.(h|cpp)$' | xargs -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+"' || true)

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "layout-check: the widget-free folders, the prompts and the includes keep to their rules"
