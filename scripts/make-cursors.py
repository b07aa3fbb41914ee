#!/usr/bin/env python3
"""Draws the editor's 13 cursor files (resources/cur/*.cur).

Each cursor is a 32 x 32 picture described by a few vector shapes (lines,
circles, arcs, polygons) and rasterised here with 4 x 4 supersampling, so the
files can be rebuilt from this script alone with nothing but Python 3.

Black ink with a one-pixel white halo keeps every cursor readable on the white
canvas, on the red grid dots and on dark strokes alike.

Usage: python3 scripts/make-cursors.py [output-folder]   (default resources/cur)

The rasteriser and the PNG writer are also used by make-mapimages.py.
"""

import math
import os
import struct
import sys
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREEN = (0, 128, 0, 255)      # the view's selection handles
BLUE = (0, 0, 255, 255)       # the view's selected stroke

SUBSAMPLES = 4


# --- shapes: each is a signed distance function in pixel units ------------------
# Coordinates name pixel centres: (3, 5) is the middle of pixel column 3, row 5.

def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def line(points, width=1.0):
    """An open polyline of the given pen width, with round ends."""
    half = width / 2.0
    segs = list(zip(points, points[1:])) or [(points[0], points[0])]

    def sdf(x, y):
        return min(_seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - half
    return sdf


def polygon(points):
    """A filled polygon (even-odd rule)."""
    edges = list(zip(points, points[1:] + points[:1]))

    def sdf(x, y):
        inside = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        d = min(_seg_dist(x, y, ax, ay, bx, by) for (ax, ay), (bx, by) in edges)
        return -d if inside else d
    return sdf


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width=1.0):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0


def rect(x0, y0, x1, y1):
    """A filled rectangle covering pixels x0..x1 and y0..y1 inclusive."""
    return polygon([(x0 - 0.5, y0 - 0.5), (x1 + 0.5, y0 - 0.5), (x1 + 0.5, y1 + 0.5), (x0 - 0.5, y1 + 0.5)])


def frame(x0, y0, x1, y1, width=1.0):
    """The outline of a rectangle whose pen runs through the given pixel centres."""
    return line([(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], width)


def arc(cx, cy, r, start_deg, end_deg, width=1.0):
    """A circular arc from start to end angle (degrees, counter-clockwise on screen
    means decreasing screen y, so angles are measured with y pointing up)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    if a1 < a0:
        a0, a1 = a1, a0
    ends = [(cx + r * math.cos(a), cy - r * math.sin(a)) for a in (a0, a1)]

    def sdf(x, y):
        ang = math.atan2(cy - y, x - cx)
        while ang < a0:
            ang += 2 * math.pi
        if ang <= a1:
            d = abs(math.hypot(x - cx, y - cy) - r)
        else:
            d = min(math.hypot(x - ex, y - ey) for ex, ey in ends)
        return d - width / 2.0
    return sdf


def arc_point(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy - r * math.sin(a))


def arrow_head(tip, direction_deg, length=4.0, spread=4.0):
    """A filled triangular head whose tip points along direction (degrees, y up)."""
    a = math.radians(direction_deg)
    ux, uy = math.cos(a), -math.sin(a)          # along, in screen coordinates
    nx, ny = -uy, ux                            # across
    bx, by = tip[0] - ux * length, tip[1] - uy * length
    return polygon([tip, (bx + nx * spread / 2, by + ny * spread / 2), (bx - nx * spread / 2, by - ny * spread / 2)])


def arc_arrow_end(cx, cy, r, deg, clockwise, length=4.0, spread=4.0):
    """Head at the arc end `deg`, pointing along the arc's travel there."""
    tip = arc_point(cx, cy, r, deg)
    tangent = deg - 90 if clockwise else deg + 90
    # Pull the tip a little forward so the head sits on the arc end, not behind it.
    return arrow_head(tip, tangent, length, spread)


# --- rasterising ------------------------------------------------------------------

def render(size, layers, halo=0.0, halo_colour=WHITE):
    """layers: list of (colour, [sdf, ...]) painted in order.  With halo > 0 every
    shape is first painted `halo` pixels wider in halo_colour.  Returns rows of RGBA."""
    shapes = [sdf for _, group in layers for sdf in group]
    offsets = [(i + 0.5) / SUBSAMPLES - 0.5 for i in range(SUBSAMPLES)]
    n = SUBSAMPLES * SUBSAMPLES
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]       # premultiplied
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    colour = None
                    if halo > 0 and any(s(x, y) <= halo for s in shapes):
                        colour = halo_colour
                    for c, group in layers:
                        if any(s(x, y) <= 0 for s in group):
                            colour = c
                    if colour is not None:
                        a = colour[3] / 255.0
                        acc[0] += colour[0] * a
                        acc[1] += colour[1] * a
                        acc[2] += colour[2] * a
                        acc[3] += a
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                            round(255 * acc[3] / n)))
        rows.append(row)
    return rows


def png_bytes(rows):
    """An RGBA PNG of the given rows, written with zlib alone."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def cur_bytes(rows, hot_x, hot_y):
    """A Windows cursor file: one 32-bit BGRA image with its AND mask.

    Layout: ICONDIR (type 2 = cursor) + one ICONDIRENTRY whose two "planes/bpp"
    words hold the hot spot, then a BITMAPINFOHEADER of double height (colour
    rows followed by the 1-bit mask), rows stored bottom-up."""
    size = len(rows)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:                       # 1 = screen shows through
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + bytes(mask)
    icondir = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return icondir + entry + image


# --- the cursors --------------------------------------------------------------------

C = 15  # centre pixel of the crosshair cursors (their hot spot)


def crosshair():
    """Thin cross with an open middle, so the point under it stays visible."""
    return [line([(C, 1), (C, C - 3)]), line([(C, C + 3), (C, 29)]),
            line([(1, C), (C - 3, C)]), line([(C + 3, C), (29, C)])]


def magnifier(sign):
    cx, cy, r = 12, 12, 8
    shapes = [ring(cx, cy, r, 2.0), line([(18, 18), (28, 28)], 3.5), line([(cx - 4, cy), (cx + 4, cy)], 2.0)]
    if sign == "+":
        shapes.append(line([(cx, cy - 4), (cx, cy + 4)], 2.0))
    lens = [disc(cx, cy, r - 1)]
    return [(WHITE, lens), (BLACK, shapes)], (cx, cy)


def arrow_pointer():
    """The classic pointer: white body, black outline, tip at (1, 1)."""
    outline = [(1, 1), (1, 22), (6, 17.5), (9.5, 25), (13, 23.5), (9.5, 16.5), (16, 16.5), (1, 1)]
    return polygon(outline[:-1]), line(outline, 1.0)


def hand():
    """An open hand seen from the palm, for panning."""
    fingers = [line([(x, top), (x, 16)], 3.6) for x, top in ((10, 8), (14, 5), (18, 6), (22, 9))]
    thumb = line([(6.5, 15), (9.5, 20)], 3.6)
    palm = polygon([(8, 15), (24, 15), (24, 21), (21, 27), (11, 27), (8, 22)])
    body = fingers + [thumb, palm]
    # Outline: the same shapes one pixel larger, painted black under the white body.
    grow = [(lambda s: (lambda x, y: s(x, y) - 1.0))(s) for s in body]
    creases = [line([(x, 11 if x != 14 else 9), (x, 16)], 0.9) for x in (12, 16, 20)]
    return [(BLACK, grow), (WHITE, body), (BLACK, creases)]


def badge_polygon():
    return [line([(19, 28), (21, 20), (29, 22), (28, 29), (19, 28)], 1.0)]


def badge_polyline():
    return [line([(18, 29), (21, 21), (26, 26), (30, 19)], 1.2)]


def circular_arrow(cx, cy, r, start, end, width=2.0):
    """Arc from start to end (degrees, y up) with a head at the end, travelling
    counter-clockwise when end > start."""
    clockwise = end < start
    return [arc(cx, cy, r, start, end, width), arc_arrow_end(cx, cy, r, end, clockwise, 5.0, 6.0)]


def cursors():
    """name -> (layers, hot spot, halo width, meaning)."""
    out = {}

    layers, hot = magnifier("+")
    out["zoomin"] = (layers, hot, 1.0, "magnifier with plus: zoom in; hot spot at the lens centre")
    layers, hot = magnifier("-")
    out["zoomout"] = (layers, hot, 1.0, "magnifier with minus: zoom out; hot spot at the lens centre")

    out["handmove"] = (hand(), (16, 16), 1.0, "open hand: pan or move the picture; hot spot at the palm")

    badge_plus = [line([(22, 25), (30, 25)], 2.0), line([(26, 21), (26, 29)], 2.0)]
    out["pointsins"] = ([(BLACK, crosshair() + [frame(C - 2, C - 2, C + 2, C + 2)]), (BLACK, badge_plus)],
                        (C, C), 1.0, "crosshair with a vertex box and a plus: insert a vertex")

    body, edge = arrow_pointer()
    handle = [rect(18, 24, 22, 28)]
    out["pick"] = ([(WHITE, [body]), (BLACK, [edge]), (GREEN, handle)], (1, 1), 1.0,
                   "arrow with a green handle: pick, move and resize; hot spot at the arrow tip")

    out["rotate"] = ([(BLACK, circular_arrow(C, C, 9, 120, -150) + [disc(C, C, 1.6)])], (C, C), 1.0,
                     "circular arrow round a dot: rotate the selection about its centre")
    out["rotateleft"] = ([(BLACK, [arc(C + 5, C, 11, 125, 235, 2.0),
                                   arc_arrow_end(C + 5, C, 11, 125, True, 5.0, 6.0),
                                   arc_arrow_end(C + 5, C, 11, 235, False, 5.0, 6.0),
                                   disc(C, C, 1.6)])],
                         (C, C), 1.0, "upright arc with heads at both ends: rotate by a left or right side")
    out["rotatetop"] = ([(BLACK, [arc(C, C + 5, 11, 35, 145, 2.0),
                                  arc_arrow_end(C, C + 5, 11, 35, True, 5.0, 6.0),
                                  arc_arrow_end(C, C + 5, 11, 145, False, 5.0, 6.0),
                                  disc(C, C, 1.6)])],
                        (C, C), 1.0, "flat arc with heads at both ends: rotate by the top or bottom side")

    out["polygon"] = ([(BLACK, crosshair() + badge_polygon())], (C, C), 1.0,
                      "crosshair with a small polygon: vertex tool away from any stroke")
    out["polygonline"] = ([(BLACK, crosshair() + badge_polyline())], (C, C), 1.0,
                          "crosshair with a small polyline: draw polylines and polygons; vertex tool over an edge")
    vertex = [frame(C - 3, C - 3, C + 3, C + 3)]
    out["polygonedit"] = ([(BLACK, crosshair() + vertex + badge_polygon()), (GREEN, [rect(20, 19, 22, 21)])],
                          (C, C), 1.0, "crosshair in a vertex box: vertex tool over a vertex, drag it")
    move = [line([(24, 18), (24, 30)], 1.2), line([(18, 24), (30, 24)], 1.2),
            arrow_head((24, 17), 90, 3, 4), arrow_head((24, 31), -90, 3, 4),
            arrow_head((17, 24), 180, 3, 4), arrow_head((31, 24), 0, 3, 4)]
    out["polygonmove"] = ([(BLACK, crosshair() + move)], (C, C), 1.0,
                          "crosshair with a four-way arrow: move a polygon")
    new_point = [disc(25, 25, 3.2)]
    out["pointnew"] = ([(BLACK, crosshair() + new_point)], (C, C), 1.0,
                       "crosshair with a dot: place the first point of a segment, oval or rectangle")
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "cur")
    os.makedirs(folder, exist_ok=True)
    for name, (layers, (hx, hy), halo, _) in cursors().items():
        rows = render(32, layers, halo)
        with open(os.path.join(folder, name + ".cur"), "wb") as f:
            f.write(cur_bytes(rows, hx, hy))
        print(f"{name}.cur  hot spot ({hx}, {hy})")


if __name__ == "__main__":
    main()
