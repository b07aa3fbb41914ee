"""QGIS itself reads the style glbtool exports.

Exports the example library as a QGIS style, imports it into an in-memory
QgsStyle and checks every symbol: name, type and tags as written; a preview
image that is not blank; a line and a polygon drawn with the line and fill
symbols; and each point sign drawn by QGIS at the size of our own picture of
it, the two pictures inked in the same place.

Every line style is also drawn by QGIS and by our own line renderer along a
sine wave, a zigzag of right angles and a small circle at 300 dpi: nearly all
of our ink must have QGIS ink close by, and the other way round. A sign of one
colour must take the colour QGIS's colour button gives it.

usage: qgis_style_check.py GLBTOOL LIBRARY WORKDIR --line-along HELPER
                           [--pictures DIR]

HELPER is tests/qgis/line_along.cpp built (our renderer along any polyline).
With --pictures, also writes the side-by-side pictures of docs/qgis-export.md
into DIR (our renderer left, QGIS right) and skips nothing else.

Runs under Debian's python3 with python3-qgis, on the offscreen platform.
"""
import base64
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import numpy as np
from scipy.ndimage import distance_transform_edt

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

from qgis.core import (QgsApplication, QgsRenderContext, QgsStyle,  # noqa: E402
                       QgsSymbol, QgsUnitTypes)
from qgis.PyQt.QtCore import QPointF, QSize, Qt  # noqa: E402
from qgis.PyQt.QtGui import QColor, QImage, QPainter, QPolygonF  # noqa: E402
from qgis.PyQt.QtSvg import QSvgRenderer  # noqa: E402

KINDS = {0: "Фон", 1: "Обозначение", 2: "Линия"}
TYPES = {0: QgsSymbol.Fill, 1: QgsSymbol.Marker, 2: QgsSymbol.Line}
# Our picture of a point sign and QGIS's are compared at about the scale of
# the symbol list's thumbnails (a sign of 2 to 4 mm in 40 to 80 pixels).
PIXELS_PER_MM = 20.0
# The editor's test figure in screen pixels (96 dpi), as glbtool preview
# draws it.
FIGURE = [(10, 10), (100, 10), (350, 120), (335, 318), (350, 450), (10, 100), (10, 10)]
FIGURE_PX = [(x * 2 + 100, round(y * 1.5 + 100)) for x, y in FIGURE]
PREVIEW_SIZE = (950, 729)

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def ink_array(image):
    """Per pixel, how much it is inked, 0 to 1: alpha times darkness, so that
    ink on a transparent or a white ground both count."""
    image = image.convertToFormat(QImage.Format_ARGB32)
    w, h = image.width(), image.height()
    raw = np.frombuffer(image.constBits().asstring(image.sizeInBytes()), dtype=np.uint8)
    bgra = raw.reshape(h, image.bytesPerLine())[:, :w * 4].reshape(h, w, 4).astype(np.int32)
    return bgra[:, :, 3] * (255 - bgra[:, :, :3].min(axis=2)) / (255.0 * 255.0)


def inked(image, threshold=64):
    """The set of pixels inked more than threshold / 255."""
    ys, xs = np.nonzero(ink_array(image) > threshold / 255.0)
    return set(zip(xs.tolist(), ys.tolist()))


def extent(ink):
    """The inked width and height in pixels, edges counted by their coverage
    (a half-covered column adds half a pixel), and the centre of the ink."""
    columns, rows = ink.max(axis=0), ink.max(axis=1)
    total = ink.sum()
    ys, xs = np.indices(ink.shape)
    return columns.sum(), rows.sum(), (xs * ink).sum() / total, (ys * ink).sum() / total



def context_for(image, pixels_per_mm):
    painter = QPainter(image)
    painter.setRenderHint(QPainter.Antialiasing)
    ctx = QgsRenderContext.fromQPainter(painter)
    ctx.setScaleFactor(pixels_per_mm)
    ctx.setFlag(QgsRenderContext.Antialiasing, True)
    return painter, ctx


def draw_on_figure(symbol, size=PREVIEW_SIZE, background=Qt.transparent):
    """The line or fill symbol on the editor's test figure at 96 dpi."""
    image = QImage(size[0], size[1], QImage.Format_ARGB32_Premultiplied)
    image.fill(background)
    painter, ctx = context_for(image, 96 / 25.4)
    polygon = QPolygonF([QPointF(x, y) for x, y in FIGURE_PX])
    symbol.startRender(ctx)
    if symbol.type() == QgsSymbol.Line:
        symbol.renderPolyline(polygon, None, ctx)
    elif symbol.type() == QgsSymbol.Fill:
        symbol.renderPolygon(polygon, None, None, ctx)
    else:
        for x, y in FIGURE_PX[:-1]:
            symbol.renderPoint(QPointF(x, y), None, ctx)
    symbol.stopRender(ctx)
    painter.end()
    return image


def draw_point(symbol, side):
    """The marker centred in a transparent square of `side` pixels, scaled so
    that its square is exactly that: QGIS would otherwise stretch its picture
    of the SVG to the next whole pixel."""
    image = QImage(side, side, QImage.Format_ARGB32_Premultiplied)
    image.fill(Qt.transparent)
    painter, ctx = context_for(image, side / symbol.size())
    # Drawn as vectors: QGIS's cached raster of an SVG marker lands up to a
    # pixel off the point.
    ctx.setFlag(QgsRenderContext.ForceVectorOutput, True)
    symbol.startRender(ctx)
    symbol.renderPoint(QPointF(side / 2, side / 2), None, ctx)
    symbol.stopRender(ctx)
    painter.end()
    return image


def may_be_blank(index, item):
    """What our own renderers draw as nothing may be blank in QGIS too."""
    kind, strokes = item["kind"], item["strokes"]
    if kind == 0:
        return index == 0 or (index >= 8 and not strokes)
    if kind == 2:
        return index in (0, 33) or (index not in (1, 34) and not strokes)
    return not strokes


def side_by_side(ours, theirs, path):
    gap = 16
    out = QImage(ours.width() + theirs.width() + gap, max(ours.height(), theirs.height()),
                 QImage.Format_RGB32)
    out.fill(Qt.white)
    painter = QPainter(out)
    painter.drawImage(0, 0, ours)
    painter.fillRect(ours.width() + gap // 2 - 1, 0, 2, out.height(), QColor(160, 160, 160))
    painter.drawImage(ours.width() + gap, 0, theirs)
    painter.end()
    out.save(path)


def option(name):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else None


def main():
    glbtool, library, workdir = sys.argv[1:4]
    pictures = option("--pictures")
    line_along = option("--line-along")
    os.makedirs(workdir, exist_ok=True)
    style_path = os.path.join(workdir, "signs.xml")
    run(glbtool, "export", library, "--format", "qgis-style", "--out", style_path)
    dump = json.loads(run(glbtool, "dump", library))["symbols"]
    symbols_xml = ET.parse(style_path).getroot().find("symbols")
    written = {e.get("name"): e.get("tags", "") for e in symbols_xml}
    recolourable = {e.get("name") for e in symbols_xml if carries_colour_parameter(e)}

    app = QgsApplication([], False)
    app.initQgis()
    style = QgsStyle()
    style.createMemoryDatabase()
    if not style.importXml(style_path):
        fail("QGIS refused the style: " + style.errorString())
        return
    names = style.symbolNames()
    if len(names) != len(dump):
        fail("%d symbols imported of %d" % (len(names), len(dump)))

    for index, item in enumerate(dump):
        name = ("%d %s" % (item["code"], " ".join(item["name"].split()))).strip()
        symbol = style.symbol(name)
        if symbol is None:
            fail("symbol %d missing: %r" % (index, name))
            continue
        if symbol.type() != TYPES[item["kind"]]:
            fail("%r: type %d, expected %d" % (name, symbol.type(), TYPES[item["kind"]]))
        tags = style.tagsOfSymbol(QgsStyle.SymbolEntity, name)
        expected = [t for t in written.get(name, "").split(",") if t]
        if sorted(tags) != sorted(expected):
            fail("%r: tags %r, written %r" % (name, tags, expected))
        if KINDS[item["kind"]] not in tags or ("№ %d" % item["number"]) not in tags:
            fail("%r: kind or number missing from tags %r" % (name, tags))

        blank_ok = may_be_blank(index, item)
        preview = symbol.asImage(QSize(64, 64))
        if not blank_ok and not inked(preview, 16):
            fail("%r: blank preview" % name)
        if item["kind"] in (0, 2) and not blank_ok:
            if not inked(draw_on_figure(symbol), 16):
                fail("%r: nothing drawn on the test figure" % name)
        if item["kind"] == 1 and item["strokes"]:
            compare_point(glbtool, library, workdir, index, name, symbol)
        if name in recolourable:
            check_recolour(name, symbol)

    if not recolourable:
        fail("no sign carries QGIS's colour parameter")
    if line_along:
        worst = compare_lines(line_along, library, workdir, style, dump)
        if pictures:
            write_line_pictures(worst, pictures)
    else:
        fail("--line-along not given: the line styles were not compared")

    check_hatch_spacing(glbtool, workdir, style)

    if pictures:
        write_pictures(glbtool, library, workdir, style, dump, pictures)
    app.exitQgis()


def compare_point(glbtool, library, workdir, index, name, symbol):
    """Our PNG of the sign and QGIS's marker, same scale: same inked box
    within a pixel, and most of our ink where QGIS inks."""
    side = round(symbol.size() * PIXELS_PER_MM)
    ours_dir = os.path.join(workdir, "png")
    ours_path = run(glbtool, "export", library, "--symbol", str(index), "--format", "png",
                    "--size", str(side), "--out", ours_dir).strip()
    ours_ink = ink_array(QImage(ours_path))
    theirs_ink = ink_array(draw_point(symbol, side))
    if ours_ink.max() < 0.5 or theirs_ink.max() < 0.5:
        fail("%r: a point picture is blank" % name)
        return
    a, b = extent(ours_ink), extent(theirs_ink)
    # Sizes in whole pixels within one; centres within a pixel.
    if any(abs(round(p) - round(q)) > 1 for p, q in zip(a[:2], b[:2])) or \
            any(abs(p - q) > 1 for p, q in zip(a[2:], b[2:])):
        fail("%r: ink %.1f x %.1f centred at %.1f, %.1f; QGIS %.1f x %.1f at %.1f, %.1f" % ((name,) + a + b))
    # Most of our pixels inked at least half are inked by QGIS within a pixel.
    ours = set(zip(*np.nonzero((ours_ink >= 0.5).T)))
    theirs = set(zip(*np.nonzero((theirs_ink >= 0.5).T)))
    near = {(x + dx, y + dy) for x, y in theirs for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    shared = len(ours & near) / len(ours)
    if shared < 0.9:
        fail("%r: only %.0f%% of our ink is inked by QGIS" % (name, 100 * shared))


def carries_colour_parameter(element):
    """Whether the symbol's own (top-level) SVG marker has QGIS's colour
    parameter in it."""
    for layer in element.findall("layer"):
        for prop in layer.findall("prop"):
            if prop.get("k") == "name" and prop.get("v", "").startswith("base64:"):
                if b"param(fill)" in base64.b64decode(prop.get("v")[7:]):
                    return True
    return False


def recoloured_pixels(symbol, colour):
    recoloured = symbol.clone()
    recoloured.setColor(colour)
    image = draw_point(recoloured, 64).convertToFormat(QImage.Format_ARGB32)
    raw = np.frombuffer(image.constBits().asstring(image.sizeInBytes()), dtype=np.uint8)
    return raw.reshape(64, image.bytesPerLine())[:, :64 * 4].reshape(64, 64, 4).astype(np.int32)


def check_recolour(name, symbol):
    """QGIS's colour button (the symbol's colour) recolours the whole sign:
    drawn in magenta and in cyan, every coloured pixel differs (white parts
    stay white)."""
    magenta = recoloured_pixels(symbol, QColor(255, 0, 255))
    cyan = recoloured_pixels(symbol, QColor(0, 255, 255))
    coloured = lambda p: (p[:, :, 3] > 200) & (p[:, :, :3].min(axis=2) < 230)
    inked = coloured(magenta) | coloured(cyan)
    changed = np.abs(magenta - cyan)[:, :, :3].max(axis=2) > 60
    if inked.sum() == 0 or (changed & inked).sum() < 0.9 * inked.sum():
        fail("%r: the colour button does not recolour the sign" % name)


# Line styles are compared at print resolution along three curves (mm,
# Y down): a sine wave of 10 mm amplitude and 40 mm wavelength, a zigzag
# turning by 90 degrees, and a circle of 4 mm radius.
LINE_DPI = 300.0
LINE_PX_PER_MM = LINE_DPI / 25.4
NEAR_PX = 3
MARGIN_MM = 12


# Vertices about 1 mm apart, as on a digitised line at map scale.
LINE_STEP_MM = 1.0
# Our renderer cuts an oval that straddles a vertex down to the part after
# it, or leaves it out; QGIS draws every marker whole. A style of ovals along
# a curve therefore keeps a lower share (docs/qgis-export.md).
NEAR_SHARE = 0.9
NEAR_SHARE_OVAL_STYLES = {1109: 0.75}  # by code: "Живопліт"


def line_curves():
    step = LINE_STEP_MM
    n = round(80 / step)
    sine = [(MARGIN_MM + 80 * i / n, MARGIN_MM + 10 + 10 * np.sin(2 * np.pi * (80 * i / n) / 40)) for i in range(n + 1)]
    zigzag = [(MARGIN_MM + 10 * i, MARGIN_MM + (10 if i % 2 else 0)) for i in range(7)]
    m = max(8, round(2 * np.pi * 4 / step))
    circle = [(MARGIN_MM + 4 * np.cos(2 * np.pi * i / m), MARGIN_MM + 4 * np.sin(2 * np.pi * i / m))
              for i in range(m + 1)]
    return {"sine": (sine, (104, 44)), "zigzag": (zigzag, (84, 34)), "circle": (circle, (24, 24))}


def draw_qgis_line(symbol, points_mm, size_px):
    image = QImage(size_px[0], size_px[1], QImage.Format_ARGB32_Premultiplied)
    image.fill(Qt.white)
    painter, ctx = context_for(image, LINE_PX_PER_MM)
    polygon = QPolygonF([QPointF(x * LINE_PX_PER_MM, y * LINE_PX_PER_MM) for x, y in points_mm])
    symbol.startRender(ctx)
    symbol.renderPolyline(polygon, None, ctx)
    symbol.stopRender(ctx)
    painter.end()
    return image


def near_share(ours, theirs):
    """The share of `ours` inked pixels with a `theirs` pixel within NEAR_PX."""
    if not ours.any():
        return 1.0
    if not theirs.any():
        return 0.0
    distance = distance_transform_edt(~theirs)
    return float((distance[ours] <= NEAR_PX).mean())


def compare_lines(line_along, library, workdir, style, dump):
    """Every line style along every curve, ours against QGIS's; returns the
    three worst cases with their pictures."""
    results = []
    curves = line_curves()
    for index, item in enumerate(dump):
        if item["kind"] != 2 or may_be_blank(index, item):
            continue
        name = ("%d %s" % (item["code"], " ".join(item["name"].split()))).strip()
        symbol = style.symbol(name)
        for label, (points, (w_mm, h_mm)) in curves.items():
            size = (round(w_mm * LINE_PX_PER_MM), round(h_mm * LINE_PX_PER_MM))
            points = [(round(x, 2), round(y, 2)) for x, y in points]
            ours_path = os.path.join(workdir, "line-%d-%s.png" % (index, label))
            run(line_along, library, str(index), str(LINE_DPI), "%dx%d" % size, ours_path,
                *["%.2f,%.2f" % p for p in points])
            ours_image = QImage(ours_path)
            theirs_image = draw_qgis_line(symbol, points, size)
            ours, theirs = ink_array(ours_image) > 0.5, ink_array(theirs_image) > 0.5
            a, b = near_share(ours, theirs), near_share(theirs, ours)
            results.append((min(a, b), a, b, name, label, ours_image, theirs_image))
            wanted = NEAR_SHARE_OVAL_STYLES.get(item["code"], NEAR_SHARE)
            if a < wanted or b < wanted:
                fail("%r along the %s: %.0f%% of our ink near QGIS's, %.0f%% of QGIS's near ours"
                     % (name, label, 100 * a, 100 * b))
    results.sort(key=lambda r: r[0])
    for score, a, b, name, label, _, _ in results[:3]:
        print("worst: %r along the %s: %.1f%% / %.1f%%" % (name, label, 100 * a, 100 * b))
    return results[:3]


def write_line_pictures(worst, pictures):
    os.makedirs(pictures, exist_ok=True)
    for rank, (_, _, _, _, _, ours, theirs) in enumerate(worst, 1):
        side_by_side(ours, theirs, os.path.join(pictures, "qgis-line-worst-%d.png" % rank))


# Hatch lines are 8 pixels of a 96-dpi screen apart at the sign's real size,
# in every writer and in QGIS.
HATCH_MM = 8 * 25.4 / 96


def hatch_period_mm(image, px_per_mm):
    """The distance between the horizontal hatch lines in the middle of the
    picture, from the first line's centre to the last's, in mm."""
    ink = ink_array(image)
    h, w = ink.shape
    profile = ink[h // 10:h - h // 10, w // 4:w - w // 4].mean(axis=1)
    if profile.max() <= 0:
        return None
    on = profile > 0.5 * profile.max()
    centres, start = [], None
    for row, value in enumerate(list(on) + [False]):
        if value and start is None:
            start = row
        elif not value and start is not None:
            weights = profile[start:row]
            centres.append((np.arange(start, row) * weights).sum() / weights.sum())
            start = None
    if len(centres) < 3:
        return None
    return (centres[-1] - centres[0]) / (len(centres) - 1) / px_per_mm


def check_hatch_spacing(glbtool, workdir, style):
    """A sign holding a 12-mm square of horizontal hatch, exported as SVG,
    PDF and PNG at several sizes and drawn by QGIS from the style: the lines
    are the same distance apart at the sign's real size everywhere, as are
    those of the standard horizontal hatch fill in QGIS."""
    folder = os.path.join(workdir, "hatch")
    os.makedirs(folder, exist_ok=True)
    stroke = {"kind": 2, "reserved1": 0, "reserved2": 0, "brushStyle": 2, "brushColor": 0,
              "penColor": 0xFFFFFF, "penWidth": 0, "points": [[-600, -600], [600, 600]]}
    sign = {"name": "hatch", "kind": 1, "length": 1200, "height": 1200, "code": 1, "number": 1, "group": 0,
            "scaleFrom": 500, "scaleTo": 10000, "strokes": [stroke]}
    fixture_json = os.path.join(folder, "hatch.json")
    with open(fixture_json, "w") as f:
        json.dump({"symbols": [sign]}, f)
    fixture = os.path.join(folder, "hatch.glb")
    run(glbtool, "build", fixture_json, fixture)

    def export(fmt, size):
        out = os.path.join(folder, "%s-%s" % (fmt, size or "real"))
        extra = ["--size", str(size)] if size else []
        return run(glbtool, "export", fixture, "--symbol", "0", "--format", fmt, "--out", out, *extra).strip()

    # The sign's square in mm, from the real-size SVG's view box.
    real_svg = export("svg", None)
    side_mm = float(re.search(r'viewBox="0 0 (\d+)', open(real_svg).read()).group(1)) / 100
    measured = {}
    side_px = 500
    for size in (32, None, 256):
        label = size or "real size"
        svg = QImage(side_px, side_px, QImage.Format_ARGB32_Premultiplied)
        svg.fill(Qt.transparent)
        painter = QPainter(svg)
        QSvgRenderer(export("svg", size)).render(painter)
        painter.end()
        measured["SVG, %s" % label] = hatch_period_mm(svg, side_px / side_mm)

        pdf = export("pdf", size)
        page_mm = size * 25.4 / 96 if size else side_mm
        dpi = side_px / (page_mm / 25.4)
        prefix = os.path.join(folder, "pdf-%s" % (size or "real"))
        run("pdftoppm", "-r", "%.4f" % dpi, "-png", "-singlefile", pdf, prefix)
        measured["PDF, %s" % label] = hatch_period_mm(QImage(prefix + ".png"), QImage(prefix + ".png").width() / side_mm)

        png = QImage(export("png", size))
        measured["PNG, %s" % label] = hatch_period_mm(png, png.width() / side_mm)

    fixture_style = os.path.join(folder, "hatch.xml")
    run(glbtool, "export", fixture, "--format", "qgis-style", "--out", fixture_style)
    hatch_style = QgsStyle()
    hatch_style.createMemoryDatabase()
    hatch_style.importXml(fixture_style)
    marker = hatch_style.symbol(hatch_style.symbolNames()[0])
    measured["QGIS, the sign"] = hatch_period_mm(draw_point(marker, side_px), side_px / side_mm)

    fill = style.symbol([n for n in style.symbolNames() if n.startswith("7 ")][0])
    image = QImage(400, 400, QImage.Format_ARGB32_Premultiplied)
    image.fill(Qt.transparent)
    painter, ctx = context_for(image, 20)
    fill.startRender(ctx)
    fill.renderPolygon(QPolygonF([QPointF(0, 0), QPointF(400, 0), QPointF(400, 400), QPointF(0, 400)]), None, None, ctx)
    fill.stopRender(ctx)
    painter.end()
    measured["QGIS, the horizontal hatch fill"] = hatch_period_mm(image, 20)

    for label, period in measured.items():
        print("hatch: %s: %s mm" % (label, period and round(period, 3)))
        if period is None or abs(period - HATCH_MM) > 0.05 * HATCH_MM:
            fail("hatch lines %s mm apart in %s, not %.3f" % (period and round(period, 3), label, HATCH_MM))


def write_pictures(glbtool, library, workdir, style, dump, pictures):
    """One picture per kind for the docs: our preview left, QGIS right, both
    at 96 dpi, a part of the test figure enlarged so pixels show."""
    os.makedirs(pictures, exist_ok=True)
    # label: (symbol, preview mode, part of the figure x, y, w, h, zoom)
    chosen = {"point": (57, "point", (90, 85, 240, 60, 4)),
              "line": (34, "line", (200, 70, 220, 120, 3)),
              "line-corner": (41, "line", (70, 80, 160, 200, 3)),
              "area": (11, "area2", (120, 110, 300, 160, 2)),
              "hatch": (5, "area1", (100, 100, 140, 90, 4))}
    for label, (index, mode, (x, y, w, h, zoom)) in chosen.items():
        item = dump[index]
        name = ("%d %s" % (item["code"], " ".join(item["name"].split()))).strip()
        ours_path = os.path.join(workdir, "ours-%s.png" % label)
        run(glbtool, "preview", library, "--symbol", str(index), "--mode", mode, "--out", ours_path)
        ours = QImage(ours_path)
        theirs = draw_on_figure(style.symbol(name), (ours.width(), ours.height()), Qt.white)
        part = [image.copy(x, y, w, h).scaled(w * zoom, h * zoom) for image in (ours, theirs)]
        side_by_side(part[0], part[1], os.path.join(pictures, "qgis-%s.png" % label))


if __name__ == "__main__":
    main()
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("QGIS imported and drew every symbol")
