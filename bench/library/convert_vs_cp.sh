#!/usr/bin/env bash
# Whole-process glbtool convert of the 113 MB benchmark library beside cp of
# the same file, in one run: the median wall time of RUNS (default 5) runs of
# each, their ratio, and glbtool's peak RSS. Also a copy that, like convert's
# safe write, waits for its bytes to reach the disk (dd conv=fsync), which cp
# does not. And, to show what the model costs apart from the disk, convert
# with its waits for the disk taken out (a preloaded shim that makes fsync and
# sync_file_range return at once: a measurement only, never a way to run it),
# and the start of the process alone (a command that fails at once).
#
#   bench/library/convert_vs_cp.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
RUNS="${2:-5}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
"$BUILD/bench/library/bench_library_file" --write "$WORK/lib.glb"
ls -l "$WORK/lib.glb" | awk '{printf "library: %.1f MB\n", $5 / 1e6}'

median_ms() {  # command... -> median wall time in ms of RUNS runs
  local times=()
  for _ in $(seq "$RUNS"); do
    rm -f "$WORK/out.glb"
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

cat "$WORK/lib.glb" >/dev/null  # in the page cache for both
cp_ms=$(median_ms cp "$WORK/lib.glb" "$WORK/out.glb")
sync_ms=$(median_ms dd if="$WORK/lib.glb" of="$WORK/out.glb" bs=1M conv=fsync status=none)
conv_ms=$(median_ms "$BUILD/tools/glbtool" convert "$WORK/lib.glb" "$WORK/out.glb")
cat >"$WORK/nowait.c" <<'C'
int fsync(int fd) { (void)fd; return 0; }
int sync_file_range(int fd, long off, long n, unsigned flags) { (void)fd; (void)off; (void)n; (void)flags; return 0; }
C
cc -O2 -shared -fPIC "$WORK/nowait.c" -o "$WORK/nowait.so"
nowait_ms=$(median_ms env LD_PRELOAD="$WORK/nowait.so" "$BUILD/tools/glbtool" convert "$WORK/lib.glb" "$WORK/out.glb")
start_ms=$(median_ms sh -c '"$0" dump "$1" 2>/dev/null || true' "$BUILD/tools/glbtool" "$WORK/missing.glb")
rss_kb=$( { /usr/bin/time -f '%M' "$BUILD/tools/glbtool" convert "$WORK/lib.glb" "$WORK/out.glb"; } 2>&1 | tail -1)
echo "cp:              ${cp_ms} ms"
echo "copy + fsync:    ${sync_ms} ms"
echo "glbtool convert: ${conv_ms} ms"
echo "  without waiting for the disk: ${nowait_ms} ms"
echo "  start of the process alone:   ${start_ms} ms"
awk -v a="$conv_ms" -v b="$cp_ms" -v c="$sync_ms" \
  'BEGIN {printf "ratio:           %.2f x cp, %.2f x copy + fsync\n", a / b, a / c}'
echo "glbtool peak RSS: $((rss_kb / 1000)) MB"
