#!/usr/bin/env python3
"""Writes the example symbol library of conventional topographic signs.

    python3 scripts/make-example-library.py                 # resources/examples/Symbols.json
    python3 scripts/make-example-library.py --glb FILE      # also the .glb, straight from here
    python3 scripts/make-example-library.py --sheet FILE    # an SVG contact sheet to look at

The JSON is the form that `glbtool build` turns into Symbols.glb; the --glb
writer follows the same byte layout and exists so that the two can be checked
against each other (and for machines without glbtool).

Units are 0.01 mm of the printed sign, X to the right, Y up, the origin in the
middle of the nominal frame Length x Height.  Colours are 0x00BBGGRR.

Some library positions have fixed meanings for the renderers:
  0      never drawn: "no symbol"
  1..7   the standard hatches of area fills (1 also the plain base line of lines)
  8..    area fills used as tiles by the area previews
  33     drawn as nothing by the line renderer (so it holds a point sign)
  34     a line style drawn over its base line (the railway)
"""

import argparse
import json
import math
import os
import struct
import sys

# --- colours (0x00BBGGRR) ---------------------------------------------------------

def bgr(r, g, b):
    return (b << 16) | (g << 8) | r


BLACK = bgr(0, 0, 0)
WHITE = bgr(255, 255, 255)
BLUE = bgr(0, 112, 192)        # hydrography
BROWN = bgr(160, 82, 45)       # relief
GREEN = bgr(30, 120, 40)       # vegetation
SAND = bgr(170, 120, 50)       # soils
RED = bgr(200, 0, 0)

# Stroke kinds and brush styles as stored in the file.
POLYLINE, OVAL, RECTANGLE, POLYGON = 0, 1, 2, 3
SOLID = 0
HATCH_HORIZONTAL, HATCH_VERTICAL, HATCH_FDIAGONAL, HATCH_BDIAGONAL, HATCH_CROSS, HATCH_DIAGCROSS = 2, 3, 4, 5, 6, 7

# Symbol kinds.
AREA, POINT, LINE = 0, 1, 2

# Topographic groups used below.
OTHER, GEODETIC, BUILDINGS, CULT, INDUSTRY, RAILWAYS, ROADS, HYDRO, WATERWORKS = 0, 1, 2, 3, 4, 5, 6, 7, 8
RELIEF, VEGETATION, SOILS, MARSH, FENCES, BORDERS = 10, 11, 12, 13, 14, 15


# --- strokes ----------------------------------------------------------------------

def stroke(kind, points, pen=BLACK, width=15, fill=WHITE, style=SOLID):
    return {"kind": kind, "reserved1": 0, "reserved2": 0, "brushStyle": style, "brushColor": fill,
            "penColor": pen, "penWidth": width, "points": [[round(x), round(y)] for x, y in points]}


def line(*points, pen=BLACK, width=15):
    return stroke(POLYLINE, points, pen, width)


def oval(cx, cy, rx, ry=None, pen=BLACK, width=15, fill=WHITE):
    ry = rx if ry is None else ry
    return stroke(OVAL, [(cx - rx, cy - ry), (cx + rx, cy + ry)], pen, width, fill)


def dot(cx, cy, r, colour=BLACK):
    return oval(cx, cy, r, pen=colour, width=0, fill=colour)


def rect(x0, y0, x1, y1, pen=BLACK, width=15, fill=WHITE, style=SOLID):
    return stroke(RECTANGLE, [(x0, y0), (x1, y1)], pen, width, fill, style)


def poly(*points, pen=BLACK, width=15, fill=WHITE):
    return stroke(POLYGON, points, pen, width, fill)


def arc_points(cx, cy, r, start_deg, end_deg, steps=10):
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * i / steps for i in range(steps + 1))]


# --- signs reused by several symbols --------------------------------------------------

def deciduous_tree(x, y, size=1.0, pen=GREEN):
    """Round crown on a stem: a single broad-leaved tree."""
    s = size
    return [line((x, y - 110 * s), (x, y - 10 * s), pen=pen, width=15),
            oval(x, y + 40 * s, 55 * s, pen=pen, width=15)]


def conifer(x, y, size=1.0, pen=GREEN):
    """Stem with two drooping branches: a single conifer."""
    s = size
    return [line((x, y - 110 * s), (x, y + 110 * s), pen=pen, width=15),
            line((x - 60 * s, y - 10 * s), (x, y + 110 * s), (x + 60 * s, y - 10 * s), pen=pen, width=15)]


def small_cross(x, y, size=1.0, pen=BLACK, width=15):
    s = size
    return [line((x, y - 80 * s), (x, y + 80 * s), pen=pen, width=width),
            line((x - 45 * s, y + 30 * s), (x + 45 * s, y + 30 * s), pen=pen, width=width)]


def dashes(rows, pen, width):
    """Horizontal dashes: rows of (y, [(x0, x1), ...])."""
    return [line((x0, y), (x1, y), pen=pen, width=width) for y, spans in rows for x0, x1 in spans]


# --- the library --------------------------------------------------------------------

def symbol(name, kind, length, height, group, strokes, scale=(500, 10000)):
    return {"name": name, "kind": kind, "length": length, "height": height, "group": group,
            "scaleFrom": scale[0], "scaleTo": scale[1], "strokes": strokes}


def hatch_sample(style):
    """A square in the given hatch, the way the area previews fill with it."""
    fill_style = SOLID if style is None else style
    return [rect(-150, -150, 150, 150, pen=BLACK, width=10, fill=BLACK, style=fill_style)]


def fixed_entries():
    """Index 0 and the seven hatch entries 1..7 (in the area renderers' hatch order)."""
    wide = (500, 100000)
    return [
        symbol("Без позначення", POINT, 100, 100, OTHER, [], wide),
        symbol("Заливка суцільна (основна лінія)", AREA, 400, 400, OTHER, hatch_sample(None), wide),
        symbol("Штриховка похила, вгору праворуч", AREA, 400, 400, OTHER, hatch_sample(HATCH_BDIAGONAL), wide),
        symbol("Штриховка похила, вниз праворуч", AREA, 400, 400, OTHER, hatch_sample(HATCH_FDIAGONAL), wide),
        symbol("Штриховка сіткою", AREA, 400, 400, OTHER, hatch_sample(HATCH_CROSS), wide),
        symbol("Штриховка косою сіткою", AREA, 400, 400, OTHER, hatch_sample(HATCH_DIAGCROSS), wide),
        symbol("Штриховка горизонтальна", AREA, 400, 400, OTHER, hatch_sample(HATCH_HORIZONTAL), wide),
        symbol("Штриховка вертикальна", AREA, 400, 400, OTHER, hatch_sample(HATCH_VERTICAL), wide),
    ]


def area_fills():
    """Tiles: Length x Height is the repeat; the sign sits in the middle."""
    stones = [poly((-170, 60), (-120, 110), (-70, 80), (-90, 30), (-150, 25), width=12),
              poly((60, 90), (110, 120), (150, 80), (120, 40), width=12),
              poly((-30, -110), (20, -70), (70, -100), (40, -150), (-20, -150), width=12)]
    sand = [dot(x, y, 14, SAND) for x, y in
            ((-140, 120), (30, 140), (140, 40), (-60, 20), (80, -100), (-150, -120), (0, -40), (-30, 80), (150, -150))]
    return [
        symbol("Болото прохідне", AREA, 600, 300, MARSH,
               dashes([(75, [(-200, 200)]), (-75, [(-300, -100), (100, 300)])], BLUE, 15)),
        symbol("Сад фруктовий", AREA, 500, 500, VEGETATION,
               [line((0, -90), (0, -10), width=15), oval(0, 40, 50, width=15)]),
        symbol("Луг (трав'яна рослинність)", AREA, 400, 400, VEGETATION,
               [line((-50, -40), (-70, 40), pen=GREEN, width=12), line((0, -40), (0, 55), pen=GREEN, width=12),
                line((50, -40), (70, 40), pen=GREEN, width=12)]),
        symbol("Ліс листяний", AREA, 500, 500, VEGETATION, deciduous_tree(0, 0)),
        symbol("Ліс хвойний", AREA, 500, 500, VEGETATION, conifer(0, 0)),
        symbol("Ліс мішаний", AREA, 800, 500, VEGETATION, deciduous_tree(-200, 0) + conifer(200, 0)),
        symbol("Чагарники", AREA, 500, 500, VEGETATION,
               [oval(-50, -30, 35, pen=GREEN, width=12), oval(50, -30, 35, pen=GREEN, width=12),
                oval(0, 50, 35, pen=GREEN, width=12)]),
        symbol("Виноградник", AREA, 500, 500, VEGETATION,
               [line((0, -100), (0, 30), pen=GREEN, width=15),
                line(*arc_points(-40, 30, 40, 0, 180, 8), pen=GREEN, width=15),
                line(*arc_points(40, 30, 40, 0, 180, 8), pen=GREEN, width=15)]),
        symbol("Пісок", AREA, 400, 400, SOILS, sand),
        symbol("Кам'янисті розсипи", AREA, 500, 400, SOILS, stones),
        symbol("Рілля", AREA, 500, 300, VEGETATION,
               [line((x - 60, -60), (x + 60, 60), pen=SAND, width=12) for x in (-70, 0, 70)]),
        symbol("Болото непрохідне", AREA, 600, 240, MARSH,
               dashes([(60, [(-220, 220)]), (-60, [(-300, -80), (80, 300)])], BLUE, 25)),
        symbol("Солончак", AREA, 400, 300, MARSH,
               [line((x, -40), (x, 40), pen=bgr(120, 60, 160), width=15) for x in (-50, 0, 50)]),
        symbol("Кладовище", AREA, 500, 500, CULT, small_cross(0, 0)),
        symbol("Очерет", AREA, 500, 500, MARSH,
               [line((0, -70), (-55, 60), pen=GREEN, width=12), line((0, -70), (0, 80), pen=GREEN, width=12),
                line((0, -70), (55, 60), pen=GREEN, width=12), line((-50, -70), (50, -70), pen=GREEN, width=12)]),
    ]


def full(length, pen=BLACK, width=15, y=0):
    """A line across the whole copy, so that copies join into a continuous line."""
    return line((-length / 2, y), (length / 2, y), pen=pen, width=width)


def lines_before_33():
    return [
        symbol("Горизонталь основна", LINE, 1000, 100, RELIEF, [full(1000, BROWN, 15)], (1000, 50000)),
        symbol("Горизонталь потовщена", LINE, 1000, 100, RELIEF, [full(1000, BROWN, 30)], (1000, 50000)),
        symbol("Берегова лінія", LINE, 1000, 100, HYDRO, [full(1000, BLUE, 20)]),
        symbol("Канава", LINE, 1000, 100, WATERWORKS, [full(1000, BLUE, 12)]),
        symbol("Струмок пересихаючий", LINE, 700, 100, HYDRO,
               [line((-350, 0), (100, 0), pen=BLUE, width=15), dot(225, 0, 15, BLUE)]),
        symbol("Стежка", LINE, 600, 100, ROADS, [line((-300, 0), (100, 0), width=12)]),
        symbol("Дорога польова (ґрунтова)", LINE, 1000, 100, ROADS, [line((-500, 0), (300, 0), width=20)]),
        symbol("Залізниця вузькоколійна", LINE, 600, 200, RAILWAYS,
               [full(600, width=20), line((0, -60), (0, 60), width=15)]),
        symbol("Залізниця двоколійна", LINE, 800, 240, RAILWAYS,
               [full(800, width=30), line((-35, -100), (-35, 100), width=15), line((35, -100), (35, 100), width=15)]),
        symbol("Канатна дорога", LINE, 800, 160, RAILWAYS,
               [full(800, width=12), oval(0, 0, 45, width=12), dot(0, 0, 12)]),
    ]


def railway_single():
    """Index 34: the renderer draws the base line first; sleepers and a bold rail go over it."""
    return symbol("Залізниця одноколійна", LINE, 1000, 200, RAILWAYS,
                  [full(1000, width=30), line((-250, -80), (-250, 80), width=15), line((250, -80), (250, 80), width=15)])


def kilometre_post():
    """Index 33: a point sign; the line renderer skips this position."""
    return symbol("Кілометровий стовп", POINT, 200, 200, ROADS,
                  [oval(0, 0, 60, width=15), dot(0, 0, 20)])


def lines_after_34():
    pylon = [dot(0, 0, 35)]
    arrows = [line((-330, 70), (-270, 0), (-330, -70), width=12), line((330, 70), (270, 0), (330, -70), width=12)]
    return [
        symbol("Лінія електропередачі", LINE, 1200, 200, INDUSTRY, [full(1200, width=12)] + pylon + arrows),
        symbol("Лінія зв'язку", LINE, 800, 120, INDUSTRY, [full(800, width=12), dot(0, 0, 22)]),
        symbol("Огорожа дерев'яна", LINE, 400, 160, FENCES, [full(400, width=15), line((0, 0), (0, 80), width=12)]),
        symbol("Огорожа металева", LINE, 400, 120, FENCES, [full(400, width=15), dot(0, 0, 25)]),
        symbol("Стіна кам'яна", LINE, 400, 200, FENCES,
               [full(400, width=40), rect(-40, 20, 40, 90, width=0, fill=BLACK)]),
        symbol("Живопліт", LINE, 300, 140, VEGETATION,
               [oval(-75, 0, 50, pen=GREEN, width=12), oval(75, 0, 50, pen=GREEN, width=12)]),
        symbol("Насип", LINE, 300, 320, RELIEF,
               [full(300, width=15, y=45), full(300, width=15, y=-45),
                line((-75, 45), (-75, 150), width=12), line((-75, -45), (-75, -150), width=12),
                line((75, 45), (75, 100), width=12), line((75, -45), (75, -100), width=12)]),
        symbol("Виїмка", LINE, 300, 320, RELIEF,
               [full(300, width=15, y=150), full(300, width=15, y=-150),
                line((-75, 150), (-75, 45), width=12), line((-75, -150), (-75, -45), width=12),
                line((75, 150), (75, 95), width=12), line((75, -150), (75, -95), width=12)]),
        symbol("Державний кордон", LINE, 1000, 200, BORDERS,
               [line((-500, 0), (-50, 0), pen=RED, width=50), dot(130, 0, 35, RED), dot(320, 0, 35, RED)],
               (500, 1000000)),
        symbol("Межа області", LINE, 800, 120, BORDERS,
               [line((-400, 0), (100, 0), width=25), dot(250, 0, 25)], (500, 1000000)),
        symbol("Контур угідь", LINE, 100, 60, VEGETATION, [dot(0, 0, 12)]),
    ]


def point_signs():
    church = [oval(0, -120, 90, width=15), line((0, -30), (0, 200), width=20), line((-60, 120), (60, 120), width=20)]
    chapel = [dot(0, -110, 45), line((0, -70), (0, 150), width=20), line((-45, 80), (45, 80), width=20)]
    monument = [poly((-40, -110), (40, -110), (25, 130), (0, 170), (-25, 130), width=0, fill=BLACK),
                rect(-80, -160, 80, -110, width=0, fill=BLACK)]
    windmill = [line((-140, -140), (140, 140), width=20), line((-140, 140), (140, -140), width=20),
                oval(0, 0, 60, width=15)]
    watermill = [line((math.cos(math.radians(a)) * 60, math.sin(math.radians(a)) * 60),
                      (math.cos(math.radians(a)) * 130, math.sin(math.radians(a)) * 130), width=15)
                 for a in range(0, 360, 45)] + [oval(0, 0, 70, width=15), dot(0, 0, 20)]
    chimney = [poly((-35, -140), (35, -140), (15, 170), (-15, 170), width=0, fill=BLACK),
               rect(-70, -170, 70, -140, width=0, fill=BLACK)]
    mast = [line((-60, -180), (0, 130), (60, -180), width=15),
            line((-40, -80), (40, -80), width=12), line((-22, 20), (22, 20), width=12),
            dot(0, 150, 25),
            line(*arc_points(0, 150, 70, 130, 230, 6), width=12), line(*arc_points(0, 150, 70, -50, 50, 6), width=12)]
    lighthouse = [poly((-50, -185), (50, -185), (25, 35), (-25, 35), width=15),
                  dot(0, 75, 35)] + \
        [line((math.cos(math.radians(a)) * 60, 75 + math.sin(math.radians(a)) * 60),
              (math.cos(math.radians(a)) * 110, 75 + math.sin(math.radians(a)) * 110), width=12)
         for a in (0, 45, 90, 135, 180)]
    bus_stop = [line((-60, -150), (-60, 150), width=20), rect(-60, 60, 60, 150, width=0, fill=BLACK)]
    building = [rect(-100, -75, 100, 75, width=0, fill=BLACK)]
    trig = [poly((-150, -87), (150, -87), (0, 173), width=20), dot(0, 0, 25)]
    benchmark = [oval(0, 0, 100, width=15), poly(*arc_points(0, 0, 100, 180, 360, 12), width=0, fill=BLACK)]
    survey = [rect(-80, -80, 80, 80, width=15), dot(0, 0, 20)]
    well = [oval(0, 0, 90, pen=BLUE, width=15), dot(0, 0, 25, BLUE)]
    spring = [dot(-110, 0, 60, BLUE), line((-50, 0), (0, 40), (60, 0), (120, -40), (170, 0), pen=BLUE, width=15)]
    water_tower = [oval(0, 55, 90, pen=BLUE, width=15), dot(0, 55, 30, BLUE),
                   line((0, -35), (0, -145), pen=BLUE, width=20), line((-70, -145), (70, -145), pen=BLUE, width=20)]
    cave = [poly(*(arc_points(0, -65, 130, 0, 180, 12) + arc_points(0, -65, 70, 180, 0, 8)), width=0, fill=BLACK)]
    boulder = [poly((-70, -50), (-90, 20), (-30, 70), (50, 60), (90, 0), (60, -60), width=0, fill=BLACK)]
    return [
        symbol("Пункт державної геодезичної мережі", POINT, 300, 260, GEODETIC, trig),
        symbol("Репер ґрунтовий", POINT, 200, 200, GEODETIC, benchmark),
        symbol("Точка знімальної мережі, закріплена", POINT, 160, 160, GEODETIC, survey),
        symbol("Церква", POINT, 200, 420, CULT, church),
        symbol("Каплиця", POINT, 160, 310, CULT, chapel),
        symbol("Пам'ятник, обеліск", POINT, 160, 340, CULT, monument),
        symbol("Хрест", POINT, 120, 200, CULT, small_cross(0, 0, 1.2, width=20)),
        symbol("Будинок окремий", POINT, 200, 150, BUILDINGS, building),
        symbol("Криниця", POINT, 200, 200, WATERWORKS, well),
        symbol("Джерело", POINT, 320, 140, HYDRO, spring),
        symbol("Водонапірна башта", POINT, 200, 300, WATERWORKS, water_tower),
        symbol("Вітряк", POINT, 300, 300, INDUSTRY, windmill),
        symbol("Водяний млин", POINT, 260, 260, INDUSTRY, watermill),
        symbol("Труба заводська", POINT, 140, 340, INDUSTRY, chimney),
        symbol("Радіощогла", POINT, 200, 380, INDUSTRY, mast),
        symbol("Маяк", POINT, 220, 380, WATERWORKS, lighthouse),
        symbol("Автобусна зупинка", POINT, 200, 300, ROADS, bus_stop),
        symbol("Дерево листяне окреме", POINT, 200, 300, VEGETATION, deciduous_tree(0, 0, 1.3)),
        symbol("Дерево хвойне окреме", POINT, 200, 300, VEGETATION, conifer(0, 0, 1.3)),
        symbol("Вхід до печери", POINT, 260, 200, RELIEF, cave),
        symbol("Камінь окремий", POINT, 200, 160, SOILS, boulder),
    ]


def build_library():
    items = fixed_entries() + area_fills() + lines_before_33()
    assert len(items) == 33, f"the line styles before the fixed position 33 end at {len(items)}"
    items += [kilometre_post(), railway_single()]
    items += lines_after_34() + point_signs()
    # Number follows the library order (so re-sorting keeps it); codes are
    # catalogue codes: the group times 100 plus a running number in the group.
    per_group = {}
    out = []
    for index, s in enumerate(items):
        per_group[s["group"]] = per_group.get(s["group"], 0) + 1
        out.append({"name": s["name"], "kind": s["kind"], "length": s["length"], "height": s["height"],
                    "code": s["group"] * 100 + per_group[s["group"]], "number": index, "group": s["group"],
                    "scaleFrom": s["scaleFrom"], "scaleTo": s["scaleTo"], "strokes": s["strokes"]})
    return out


# --- output: JSON -----------------------------------------------------------------

def library_json(symbols):
    """One symbol a block, one stroke a line: easy to read and to diff."""
    parts = []
    for s in symbols:
        head = ", ".join(f"{json.dumps(k)}: {json.dumps(s[k], ensure_ascii=False)}"
                         for k in ("name", "kind", "length", "height", "code", "number", "group", "scaleFrom",
                                   "scaleTo"))
        strokes = ",\n".join("     " + json.dumps(k, ensure_ascii=False) for k in s["strokes"])
        body = f'"strokes": [\n{strokes}\n   ]' if s["strokes"] else '"strokes": []'
        parts.append(f"  {{{head},\n   {body}}}")
    return '{"signature": "GISSYMBOL6", "symbols": [\n' + ",\n".join(parts) + "\n]}\n"


# --- output: .glb -------------------------------------------------------------------

def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys)) if points else (0, 0, 0, 0)


def library_glb(symbols):
    """Header "GISSYMBOL6" + int32 count; per symbol 133 bytes (name[100] in
    Windows-1251, kind, stroke count, seven int32); per stroke 36 bytes; then
    its points as int32 pairs.  Little-endian, no padding."""
    out = bytearray(b"GISSYMBOL6" + struct.pack("<i", len(symbols)))
    for s in symbols:
        name = s["name"].encode("cp1251")
        assert len(name) <= 100, s["name"]
        out += name.ljust(100, b"\0")
        out += struct.pack("<Bi7i", s["kind"], len(s["strokes"]), s["length"], s["height"], s["code"], s["number"],
                           s["group"], s["scaleFrom"], s["scaleTo"])
        for k in s["strokes"]:
            pts = k["points"]
            out += struct.pack("<4B3ii4i", k["kind"], k["reserved1"], k["reserved2"], k["brushStyle"],
                               k["brushColor"], k["penColor"], k["penWidth"], len(pts), *bounds(pts))
            for x, y in pts:
                out += struct.pack("<ii", x, y)
    return bytes(out)


# --- output: contact sheet (SVG) -----------------------------------------------------

def css_colour(c):
    return f"#{c & 0xFF:02x}{(c >> 8) & 0xFF:02x}{(c >> 16) & 0xFF:02x}"


HATCH_PATHS = {HATCH_HORIZONTAL: "M0 4H8", HATCH_VERTICAL: "M4 0V8", HATCH_FDIAGONAL: "M0 0L8 8",
               HATCH_BDIAGONAL: "M0 8L8 0", HATCH_CROSS: "M0 4H8M4 0V8", HATCH_DIAGCROSS: "M0 0L8 8M0 8L8 0"}


def svg_stroke(k, sx, ox, oy, defs):
    """One stroke as SVG, sx pixels per unit, Y flipped, origin at (ox, oy)."""
    pts = [(ox + x * sx, oy - y * sx) for x, y in k["points"]]
    pen = css_colour(k["penColor"])
    width = max(k["penWidth"], 10) * sx
    style = k["brushStyle"]
    if style in (0, 1):
        fill = css_colour(k["brushColor"])
    else:
        pid = f"h{style}_{k['brushColor']}"
        if pid not in defs:
            defs[pid] = (f'<pattern id="{pid}" width="8" height="8" patternUnits="userSpaceOnUse">'
                         f'<path d="{HATCH_PATHS[style]}" stroke="{css_colour(k["brushColor"])}"/></pattern>')
        fill = f"url(#{pid})"
    common = f'stroke="{pen}" stroke-width="{width:.2f}" stroke-linejoin="round" stroke-linecap="round"'
    if k["kind"] == OVAL and len(pts) == 2:
        (x0, y0), (x1, y1) = pts
        return (f'<ellipse cx="{(x0 + x1) / 2:.1f}" cy="{(y0 + y1) / 2:.1f}" rx="{abs(x1 - x0) / 2:.1f}" '
                f'ry="{abs(y1 - y0) / 2:.1f}" fill="{fill}" {common}/>')
    if k["kind"] == RECTANGLE and len(pts) == 2:
        (x0, y0), (x1, y1) = pts
        pts = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    d = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    if k["kind"] == POLYLINE:
        return f'<polyline points="{d}" fill="none" {common}/>'
    return f'<polygon points="{d}" fill="{fill}" {common}/>'


def contact_sheet(symbols):
    cell_w, cell_h, cols = 300, 190, 6
    rows = (len(symbols) + cols - 1) // cols
    defs, body = {}, []
    for i, s in enumerate(symbols):
        cx, cy = (i % cols) * cell_w, (i // cols) * cell_h
        body.append(f'<rect x="{cx + 2}" y="{cy + 2}" width="{cell_w - 4}" height="{cell_h - 4}" fill="#fff" stroke="#ccc"/>')
        body.append(f'<text x="{cx + 8}" y="{cy + cell_h - 10}" font-size="12" font-family="DejaVu Sans">'
                    f'{i}: {s["name"]}</text>')
        ox, oy = cx + cell_w / 2, cy + (cell_h - 24) / 2
        sx = 0.2                                        # 1 px = 0.05 mm
        clip = f'clip{i}'
        body.append(f'<clipPath id="{clip}"><rect x="{cx + 8}" y="{cy + 8}" width="{cell_w - 16}" '
                    f'height="{cell_h - 40}"/></clipPath><g clip-path="url(#{clip})">')
        if s["kind"] == LINE and i >= 8:
            n = int(1500 / s["length"]) + 2
            if i == 34:
                body.append(f'<line x1="{cx}" y1="{oy}" x2="{cx + cell_w}" y2="{oy}" stroke="#000"/>')
            for j in range(-n, n + 1):
                body += [svg_stroke(k, sx, ox + j * s["length"] * sx, oy, defs) for k in s["strokes"]]
        elif s["kind"] == AREA and i >= 8:
            for r in range(-3, 4):
                for c in range(-4, 5):
                    body += [svg_stroke(k, sx, ox + c * s["length"] * sx, oy + r * s["height"] * sx, defs)
                             for k in s["strokes"]]
        else:
            if s["kind"] == POINT:
                sx *= 2                                 # point signs are small: show them twice as large
            fw, fh = s["length"] * sx, s["height"] * sx
            body.append(f'<rect x="{ox - fw / 2}" y="{oy - fh / 2}" width="{fw}" height="{fh}" fill="none" '
                        f'stroke="#7c7" stroke-dasharray="3 3"/>')
            body += [svg_stroke(k, sx, ox, oy, defs) for k in s["strokes"]]
        body.append("</g>")
    w, h = cols * cell_w, rows * cell_h
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect width="{w}" height="{h}" fill="#eee"/><defs>{"".join(defs.values())}</defs>'
            + "\n".join(body) + "</svg>\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--json", default=os.path.join(root, "resources", "examples", "Symbols.json"))
    parser.add_argument("--glb", help="also write the library file here")
    parser.add_argument("--sheet", help="also write an SVG contact sheet here")
    args = parser.parse_args()

    symbols = build_library()
    codes = [s["code"] for s in symbols]
    assert len(set(codes)) == len(codes), "codes must be unique"
    with open(args.json, "w", encoding="utf-8") as f:
        f.write(library_json(symbols))
    if args.glb:
        with open(args.glb, "wb") as f:
            f.write(library_glb(symbols))
    if args.sheet:
        with open(args.sheet, "w", encoding="utf-8") as f:
            f.write(contact_sheet(symbols))
    print(f"{len(symbols)} symbols", file=sys.stderr)


if __name__ == "__main__":
    main()
