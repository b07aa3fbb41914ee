#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor on the example library.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)" --target glyphsmith
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display to open the window on; start it from a desktop session or under xvfb-run" >&2
  exit 1
fi
# The editor starts in the examples folder: that is its start folder, so the
# open dialog proposes the example Symbols.glb and the cursors come from cur/.
EDITOR="$(cd "$BUILD_DIR" && pwd)/editor/glyphsmith"
cd resources/examples
exec "$EDITOR" "$@"
