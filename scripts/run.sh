#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor on the example library.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"
# Until the editor window exists, show the example library as glbtool sees it.
"$BUILD_DIR/tools/glbtool" dump resources/examples/Symbols.glb
