#!/usr/bin/env bash
# Screenshots of the editor's real window under Xvfb, into docs/screenshots/:
#   start.png    the window at start-up, with the open dialog proposing Symbols.glb
#   library.png  the example library loaded (symbol 0 shown, the list filled)
#   symbol.png   a symbol chosen in the list and shown on the canvas
# Needs a built editor (BUILD_DIR, default build), Xvfb and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${BUILD_DIR:-build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
EDITOR="$BUILD_DIR/editor/glyphsmith"
OUT="$ROOT/docs/screenshots"
SHOW_SYMBOL="${SHOW_SYMBOL:-13}"
DISPLAY_NUMBER="${DISPLAY_NUMBER:-97}"

[ -x "$EDITOR" ] || { echo "screenshots: build the editor first ($EDITOR)" >&2; exit 1; }
mkdir -p "$OUT"

# The editor writes tmp.wmf and a .bak copy beside what it opens; work on a
# copy of the examples so the repository stays clean.
WORK="$(mktemp -d)"
cp "$ROOT/resources/examples/Symbols.glb" "$WORK/"
ln -s "$ROOT/resources/cur" "$WORK/cur"

Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
EDITOR_PID=""
cleanup() {
  if [ -n "$EDITOR_PID" ]; then kill "$EDITOR_PID" 2>/dev/null || true; fi
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=":$DISPLAY_NUMBER"
export QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# shot NAME [editor options...]: start the editor, wait for it to settle,
# photograph the screen, stop the editor.
shot() {
  local name="$1"; shift
  (cd "$WORK" && exec "$EDITOR" "$@") >/dev/null 2>&1 &
  EDITOR_PID=$!
  sleep "${SETTLE_SECONDS:-4}"
  import -window root "$OUT/$name.png"
  kill "$EDITOR_PID" 2>/dev/null || true
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=""
  echo "screenshots: $OUT/$name.png"
}

shot start
shot library --open Symbols.glb
shot symbol --open Symbols.glb --show "$SHOW_SYMBOL"
