#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, build-fuzz/) and runs each in turn for
# SECONDS (default 60), niced, on its seed corpus and the corpus grown by
# earlier runs (build-fuzz/corpus/NAME). Crash inputs are kept in
# build-fuzz/crashes/NAME/; the script fails when any target found one.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Every target runs with the same stated bounds: no single allocation above
# MALLOC_LIMIT_MB (default 64) and no more than RSS_LIMIT_MB (default 1024,
# ASan's shadow memory included); leaks are reported (LeakSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(glb_reader_fuzz wmf_reader_fuzz cursor_fuzz library_json_fuzz report_description_fuzz updater_args_fuzz
    svg_reader_fuzz qgis_style_fuzz mapper_reader_fuzz)
fi
MALLOC_LIMIT_MB="${MALLOC_LIMIT_MB:-64}"
RSS_LIMIT_MB="${RSS_LIMIT_MB:-1024}"
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${JOBS:-2}"

bash scripts/install-fuzz-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLYPHSMITH_FUZZ=ON -DGLYPHSMITH_TESTS=OFF -DGLYPHSMITH_BENCH=OFF >/dev/null
nice -n 10 cmake --build "$BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]}"

# Seeds from the repository's fixtures; glbtool of an ordinary build, when
# there is one, adds exported WMF pictures.
SEEDS="$BUILD_DIR/seeds"
rm -rf "$SEEDS"
GLBTOOL=""
if [ -x build/tools/glbtool ]; then GLBTOOL=build/tools/glbtool; fi
python3 scripts/make-fuzz-seeds.py "$SEEDS" $GLBTOOL

export QT_QPA_PLATFORM=offscreen
# The file readers go through scratch files; on tmpfs their writes' fsync
# costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  crashes="$BUILD_DIR/crashes/$t"
  mkdir -p "$corpus" "$crashes" "$SEEDS/$t"
  regressions=()
  if [ -d "fuzz/regressions/$t" ]; then regressions=("fuzz/regressions/$t"); fi
  echo "== $t: $SECONDS_EACH s"
  if ! nice -n 10 "$BUILD_DIR/fuzz/$t" "$corpus" "$SEEDS/$t" "${regressions[@]}" \
      -max_total_time="$SECONDS_EACH" -malloc_limit_mb="$MALLOC_LIMIT_MB" -rss_limit_mb="$RSS_LIMIT_MB" \
      -max_len=65536 -timeout=25 -print_final_stats=1 -artifact_prefix="$crashes/" \
      2> "$BUILD_DIR/$t.log"; then
    failed+=("$t")
    echo "   FAILED; log: $BUILD_DIR/$t.log, inputs: $crashes/"
  fi
  grep -E "(DONE|INITED) +cov:" "$BUILD_DIR/$t.log" | tail -1 || true
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$BUILD_DIR/$t.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
echo "fuzz: no crash, leak or bound exceeded"
