#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#
#   scripts/test.sh              the ordinary build (build/)
#   scripts/test.sh --sanitize   the whole suite again under AddressSanitizer
#                                and UndefinedBehaviorSanitizer (build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

SANITIZE=0
if [ "${1:-}" = "--sanitize" ]; then SANITIZE=1; fi

if [ "$SANITIZE" = 1 ]; then
  BUILD_DIR="${BUILD_DIR:-build-asan}"
  # -O1: the sanitizers' usual trade between build time, run time and
  # readable reports. Benchmarks are left out; they mean nothing here.
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" \
    -DGLYPHSMITH_SANITIZE=ON -DGLYPHSMITH_BENCH=OFF
  # Leaks count as failures; the suppressions cover only allocations that
  # Qt's plugins and fontconfig keep for the life of the process.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
else
  BUILD_DIR="${BUILD_DIR:-build}"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" -j "$(nproc)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 900
