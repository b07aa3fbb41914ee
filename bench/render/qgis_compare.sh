#!/usr/bin/env bash
# Ours against QGIS for every symbol of the example library, drawn by its
# kind (point sign on each vertex, line style along, area fill inside) on the
# test figure in a 3000 x 2000 picture, antialiased, at 96 dpi: ours by
# bench_qgis_compare (record and play), QGIS by bench/render/qgis_draw_time.py
# drawing the style `glbtool export --format qgis-style` makes. Only the
# drawing is timed on either side. The two run in turn ROUNDS times (default
# 3) and each symbol's figure is the median of its rounds; printed per
# symbol: ours, QGIS and ours / QGIS, then the worst ratio of each kind.
#
#   bench/render/qgis_compare.sh [BUILD_DIR] [ROUNDS]
#
# Needs GLYPHSMITH_BENCH=ON and Debian's python3-qgis.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
ROUNDS="${2:-3}"
LIB=resources/examples/Symbols.glb
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen
"$BUILD/tools/glbtool" export "$LIB" --format qgis-style --out "$WORK/style.xml" >/dev/null
"$BUILD/tools/glbtool" dump "$LIB" >"$WORK/library.json"
echo "build: $(git rev-parse --short HEAD 2>/dev/null || echo '?'), $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$ROUNDS"); do
  "$BUILD/bench/render/bench_qgis_compare" --benchmark_format=csv --benchmark_min_time=0.2 2>/dev/null |
    awk -F, '/real_time/ {gsub(/"/, "", $1); sub(/\/real_time/, "", $1); print $1, $3}' >"$WORK/ours.$r"
  /usr/bin/python3 bench/render/qgis_draw_time.py "$WORK/style.xml" "$WORK/library.json" 5 2>/dev/null >"$WORK/qgis.$r"
done
cat "$WORK"/ours.* | sed 's/^/ours /' >"$WORK/all"
cat "$WORK"/qgis.* | sed 's/^/qgis /' >>"$WORK/all"
awk '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) {t = a[i]; a[i] = a[j]; a[j] = t}
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {v[$1, $2] = v[$1, $2] " " $3; seen[$2] = 1}
  END {
    printf "%-10s %12s %12s %10s\n", "symbol", "ours ms", "QGIS ms", "ours/QGIS"
    for (s in seen) {
      if (!((("ours", s) in v) && (("qgis", s) in v))) continue
      o = median(v["ours", s]); q = median(v["qgis", s]); r = q > 0 ? o / q : 0
      split(s, k, "/")
      printf "%-10s %12.3f %12.3f %10.2f\n", s, o, q, r | "sort -t/ -k1,1 -k2n"
      if (r > worst[k[1]]) {worst[k[1]] = r; at[k[1]] = s}
      n[k[1]]++; if (r <= 1) within[k[1]]++
    }
    close("sort -t/ -k1,1 -k2n")
    for (k1 in worst) printf "%s: worst %.2f (%s); %d of %d at most QGIS'"'"'s time\n", k1, worst[k1], at[k1], within[k1], n[k1]
  }' "$WORK/all"
