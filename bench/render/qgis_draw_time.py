"""QGIS's side of the comparison (bench/render/qgis_compare.sh): every symbol
of a style exported by glbtool, drawn by QGIS on the same figure and picture
as bench_qgis_compare draws ours (3000 x 2000 pixels at 96 dpi, antialiased):
a marker on each vertex, a line along the figure, a fill inside it.

Timed: startRender, the drawing and stopRender of the symbol on a painter
already open on the picture (QGIS makes a fill's pattern picture in
startRender, so it is counted); the picture is made and cleared outside.
Prints one line per symbol: "<kind>/<index> <median ms>", the index found
by matching the style's "<code> <name>" against the library's JSON dump.

usage: qgis_draw_time.py STYLE.xml LIBRARY.json [REPEATS]

Runs under Debian's python3 with python3-qgis, on the offscreen platform.
"""
import json
import os
import statistics
import sys
import time

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from qgis.core import QgsApplication, QgsRenderContext, QgsStyle, QgsSymbol  # noqa: E402
from qgis.PyQt.QtCore import QPointF, Qt  # noqa: E402
from qgis.PyQt.QtGui import QImage, QPainter, QPolygonF  # noqa: E402

WIDTH, HEIGHT = 3000, 2000
ENLARGE = 2.5
FIGURE = [(10, 10), (100, 10), (350, 120), (335, 318), (350, 450), (10, 100), (10, 10)]


def round_half_even(v):
    return int(round(v))  # Python rounds halves to even, as the preview does


FIGURE_PX = [(int((x * 2 + 100) * ENLARGE), int(round_half_even(y * 1.5 + 100) * ENLARGE)) for x, y in FIGURE]


def draw_once(symbol, image):
    image.fill(Qt.white)
    painter = QPainter(image)
    painter.setRenderHint(QPainter.Antialiasing, True)
    ctx = QgsRenderContext.fromQPainter(painter)
    ctx.setScaleFactor(96 / 25.4)
    ctx.setFlag(QgsRenderContext.Antialiasing, True)
    polygon = QPolygonF([QPointF(x, y) for x, y in FIGURE_PX])
    t0 = time.perf_counter()
    symbol.startRender(ctx)
    if symbol.type() == QgsSymbol.Marker:
        for x, y in FIGURE_PX[:-1]:
            symbol.renderPoint(QPointF(x, y), None, ctx)
    elif symbol.type() == QgsSymbol.Line:
        symbol.renderPolyline(polygon, None, ctx)
    else:
        symbol.renderPolygon(polygon, None, None, ctx)
    symbol.stopRender(ctx)
    t1 = time.perf_counter()
    painter.end()
    return (t1 - t0) * 1000.0


def main():
    style_path, dump_path = sys.argv[1], sys.argv[2]
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    app = QgsApplication([], False)
    app.initQgis()
    with open(dump_path, encoding="utf-8") as f:
        symbols = json.load(f)["symbols"]
    index_of = {"%d %s" % (s["code"], s["name"]): i for i, s in enumerate(symbols)}
    style = QgsStyle()
    style.createMemoryDatabase()
    if not style.importXml(style_path):
        sys.exit("QGIS could not import " + style_path)
    image = QImage(WIDTH, HEIGHT, QImage.Format_ARGB32_Premultiplied)
    kinds = {QgsSymbol.Marker: "point", QgsSymbol.Line: "line", QgsSymbol.Fill: "area"}
    for name in style.symbolNames():
        if name not in index_of:
            continue
        symbol = style.symbol(name)
        draw_once(symbol, image)  # warm-up: SVG and picture caches filled as in a map
        times = [draw_once(symbol, image) for _ in range(repeats)]
        if os.environ.get("QGIS_BENCH_PICTURES"):  # to look at what was timed
            image.save(os.path.join(os.environ["QGIS_BENCH_PICTURES"], "%s-%d.png" % (
                kinds[symbol.type()], index_of[name])))
        print("%s/%d %.4f" % (kinds[symbol.type()], index_of[name], statistics.median(times)), flush=True)
    app.exitQgis()


main()
