#!/usr/bin/env python3
"""Draws the 16 x 16 pictures of the editor's MapImageList (resources/mapimages/N.png).

Pictures 0, 2, 4 and 6 are the rotation marks that the edit view puts at the
selection's corners in rotate mode: a curved double-headed arrow hugging the
corner.  The view places each picture so that the selection corner falls on a
fixed pixel of it:

    0  top-left corner      drawn at (px - 5,  py - 5)   corner at ( 5,  5)
    2  top-right corner     drawn at (px - 10, py - 5)   corner at (10,  5)
    4  bottom-right corner  drawn at (px - 10, py - 10)  corner at (10, 10)
    6  bottom-left corner   drawn at (px - 5,  py - 10)  corner at ( 5, 10)

The odd pictures 1, 3, 5 and 7 are the same marks in black, for a highlighted
(hovered or pressed) corner.

Usage: python3 scripts/make-mapimages.py [output-folder]   (default resources/mapimages)
"""

import importlib.util
import os
import sys

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_cursors", os.path.join(_here, "make-cursors.py"))
raster = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(raster)

SIZE = 16

# The corner pixel of each even picture and which way the arc bulges (towards
# the outside of the selection box).
CORNERS = {0: ((5, 5), (-1, -1)), 2: ((10, 5), (1, -1)), 4: ((10, 10), (1, 1)), 6: ((5, 10), (-1, 1))}


def rotation_mark(corner, outward, colour):
    """A quarter arc through the corner, centred inside the box, heads at both ends."""
    (kx, ky), (ox, oy) = corner, outward
    radius = 10.0
    # Centre diagonally inside the box, so the arc runs through the corner.
    cx = kx - ox * 7
    cy = ky - oy * 7
    # Angles (y up) of the quarter facing outwards.
    mid = {(-1, -1): 135, (1, -1): 45, (1, 1): -45, (-1, 1): -135}[(ox, oy)]
    start, end = mid - 52, mid + 52
    shapes = [raster.arc(cx, cy, radius, start, end, 2.0),
              raster.arc_arrow_end(cx, cy, radius, start, True, 4.5, 6.0),
              raster.arc_arrow_end(cx, cy, radius, end, False, 4.5, 6.0)]
    return [(colour, shapes)]


def pictures():
    out = {}
    for index, (corner, outward) in CORNERS.items():
        out[index] = rotation_mark(corner, outward, raster.GREEN)
        out[index + 1] = rotation_mark(corner, outward, raster.BLACK)
    return out


def main():
    root = os.path.dirname(_here)
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "mapimages")
    os.makedirs(folder, exist_ok=True)
    for index, layers in sorted(pictures().items()):
        # A white halo keeps the mark readable over strokes of any colour.
        rows = raster.render(SIZE, layers, halo=0.8)
        with open(os.path.join(folder, f"{index}.png"), "wb") as f:
            f.write(raster.png_bytes(rows))
        print(f"{index}.png")


if __name__ == "__main__":
    main()
