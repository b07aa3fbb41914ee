#!/usr/bin/env bash
# How the batch commands of glbtool grow with the library: each command is
# timed as a whole process at several library sizes (default 1 000, 10 000
# and 100 000 signs of 3 strokes of 5-6 points), and the growth exponent is
# printed: the slope of log(time) over log(signs), between neighbouring sizes
# and fitted over all of them. About 1 is linear; a step that is quadratic in
# the number of signs shows as a slope near 2 at the larger sizes.
#
#   bench/tools/scaling.sh [BUILD_DIR] [RUNS] [SIZES...]
#
# Times are medians of RUNS runs (default 3), less the start of the process
# alone (glbtool failing at once on a missing file), so that the smallest
# size is not all start-up. A command whose next size would take more than
# MAX_SECONDS (default 150) a run even if it grew only linearly is left out
# there ("skipped"), and its slope is fitted over the sizes it ran.
# Needs bench_make_library (GLYPHSMITH_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
RUNS="${2:-3}"
shift 2 2>/dev/null || shift $#
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1000 10000 100000)
G="$BUILD/tools/glbtool"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen

median_s() {  # command... -> median wall seconds of RUNS runs
  local times=()
  for _ in $(seq "$RUNS"); do
    rm -rf "$WORK/out" "$WORK/out.glb" "$WORK/out.pdf"
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    times+=("$(( (t1 - t0) / 1000 ))")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.4f\n", a[int((NR+1)/2)] / 1e6}'
}

start=$(median_s "$G" dump "$WORK/missing.glb")
echo "start of the process alone: ${start} s (taken off every time below)"
echo "build: $(git rev-parse --short HEAD 2>/dev/null || echo '?'), $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"

commands=(convert resort dump "export-all-wmf" catalogue)
MAX_SECONDS="${MAX_SECONDS:-150}"
declare -A T
prev=
measure() {  # name n command... -> T[name,n], or "skipped" when it would take too long
  local c="$1" n="$2"
  shift 2
  if [ -n "$prev" ] && [ "${T[$c,$prev]}" != skipped ] &&
     awk -v t="${T[$c,$prev]}" -v a="$prev" -v b="$n" -v m="$MAX_SECONDS" 'BEGIN {exit !(t * b / a > m)}'; then
    T[$c,$n]=skipped
  elif [ -n "$prev" ] && [ "${T[$c,$prev]}" = skipped ]; then
    T[$c,$n]=skipped
  else
    T[$c,$n]=$(median_s "$@")
  fi
}
for n in "${SIZES[@]}"; do
  lib="$WORK/lib$n.glb"
  "$BUILD/bench/tools/bench_make_library" "$n" 3 5 "$lib" "$n"
  cat "$lib" >/dev/null
  measure convert "$n" "$G" convert "$lib" "$WORK/out.glb"
  measure resort "$n" "$G" resort "$lib" "$WORK/out.glb"
  measure dump "$n" sh -c '"$0" dump "$1" >"$2"' "$G" "$lib" "$WORK/out.json"
  measure export-all-wmf "$n" "$G" export "$lib" --all --format wmf --out "$WORK/out"
  measure catalogue "$n" "$G" catalogue "$lib" --out "$WORK/out.pdf"
  rm -f "$lib" "$WORK/out.json"
  prev=$n
done

printf '\n%-16s' "command"
for n in "${SIZES[@]}"; do printf '%12s' "$n"; done
for ((i = 1; i < ${#SIZES[@]}; i++)); do printf '%20s' "slope ${SIZES[i-1]}-${SIZES[i]}"; done
printf '%10s\n' "fit"
for c in "${commands[@]}"; do
  printf '%-16s' "$c"
  row=()
  for n in "${SIZES[@]}"; do
    if [ "${T[$c,$n]}" = skipped ]; then
      printf '%12s' skipped
      continue
    fi
    t=$(awk -v t="${T[$c,$n]}" -v s="$start" 'BEGIN {d = t - s; if (d < 0.001) d = 0.001; printf "%.3f", d}')
    row+=("$n:$t")
    printf '%11ss' "$t"
  done
  printf '%s\n' "${row[@]}" | awk -F: -v sizes="${#SIZES[@]}" '
    {n[NR] = log($1); t[NR] = log($2)}
    END {
      for (i = 2; i <= NR; i++) printf "%20.2f", (t[i] - t[i-1]) / (n[i] - n[i-1])
      for (i = NR + 1; i <= sizes; i++) printf "%20s", "-"
      for (i = 1; i <= NR; i++) {sx += n[i]; sy += t[i]; sxx += n[i] * n[i]; sxy += n[i] * t[i]}
      printf "%10.2f\n", (NR * sxy - sx * sy) / (NR * sxx - sx * sx)
    }'
done
