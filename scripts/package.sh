#!/usr/bin/env bash
# Builds the Debian package glyphsmith_VERSION_ARCH.deb (CPack, from the
# install rules) and puts it in the repository's top folder, or in OUT_DIR.
# Reuses the ordinary build folder (BUILD_DIR, default build/) and builds only
# what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

BUILD_DIR="${BUILD_DIR:-build}"
OUT_DIR="${OUT_DIR:-$PWD}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target glyphsmith glbtool updater glyphsmith_icons

staging="$BUILD_DIR/package"
rm -rf "$staging"
(cd "$BUILD_DIR" && cpack -G DEB -B "$PWD/package" > cpack.log) || {
  cat "$BUILD_DIR/cpack.log" >&2
  exit 1
}
deb=$(ls "$staging"/glyphsmith_*.deb)
mkdir -p "$OUT_DIR"
cp "$deb" "$OUT_DIR/"
echo "$OUT_DIR/$(basename "$deb")"
