#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the repository's own files.

usage: make-fuzz-seeds.py OUT_DIR [GLBTOOL]

One folder per target under OUT_DIR. The .glb seeds are the example library
and two small libraries built here (one of each version); the WMF seeds are
symbols of the example library exported by GLBTOOL (when given) plus a small
picture made here; the rest are our fixtures as they stand.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def put(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def stroke(kind, points, brush_style=0):
    xs = [p[0] for p in points] or [0]
    ys = [p[1] for p in points] or [0]
    rec = struct.pack("<BBBBiiii", kind, 0, 0, brush_style, 0xFFFFFF, 0, 10, len(points))
    rec += struct.pack("<iiii", min(xs), min(ys), max(xs), max(ys))
    return rec + b"".join(struct.pack("<ii", x, y) for x, y in points)


def current_library():
    strokes = [stroke(0, [(0, 0), (100, 50), (30, 80)]), stroke(1, [(0, 0), (10, 10), (20, 0), (0, 0)], 2)]
    out = b"GISSYMBOL6" + struct.pack("<i", 2)
    for i, name in enumerate(["Точка".encode("cp1251"), b"line"]):
        out += name.ljust(100, b"\0") + struct.pack("<Biiiiiiii", 1 + i, len(strokes), 500, 300, i, i, 3, 500, 10000)
        out += b"".join(strokes)
    return out


def older_library():
    out = b"GISSYMBOLS" + struct.pack("<i", 2)
    for i in range(2):
        out += b"old".ljust(50, b"\0") + struct.pack("<Biii", 1, 1, 400, 200)
        out += stroke(2, [(0, 0), (40, 40)])
    return out


def small_wmf():
    # Placeable header, a standard header, a pen, a polyline and the end.
    def record(func, params):
        return struct.pack("<IH", 3 + len(params) // 2, func) + params
    body = record(0x02FA, struct.pack("<HhhH", 0, 10, 0, 0) + struct.pack("<I", 0))  # CREATEPENINDIRECT
    body += record(0x012D, struct.pack("<H", 0))                                     # SELECTOBJECT
    body += record(0x0325, struct.pack("<h", 3) + struct.pack("<6h", 0, 0, 100, 50, 200, 0))  # POLYLINE
    body += record(0x0000, b"")
    words = (18 + len(body)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 1, 9, 0)
    plac = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 200, 100, 96, 0)
    checksum = 0
    for k in range(0, 20, 2):
        checksum ^= struct.unpack("<H", plac[k:k + 2])[0]
    return plac + struct.pack("<H", checksum) + header + body


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    glbtool = sys.argv[2] if len(sys.argv) > 2 else None
    ex = os.path.join(ROOT, "resources", "examples")

    glb = os.path.join(out, "glb_reader_fuzz")
    os.makedirs(glb, exist_ok=True)
    shutil.copy(os.path.join(ex, "Symbols.glb"), os.path.join(glb, "Symbols.glb"))
    put(glb, "current.glb", current_library())
    put(glb, "older.glb", older_library())

    js = os.path.join(out, "library_json_fuzz")
    os.makedirs(js, exist_ok=True)
    shutil.copy(os.path.join(ex, "Symbols.json"), os.path.join(js, "Symbols.json"))
    put(js, "small.json", b'{"signature": "GISSYMBOL6", "symbols": [{"name": "a", "kind": 1, "length": 500, '
        b'"height": 300, "code": 5, "number": 2, "group": 3, "scaleFrom": 500, "scaleTo": 10000, '
        b'"strokes": [{"kind": 0, "reserved1": 0, "reserved2": 0, "brushStyle": 0, "brushColor": 16777215, '
        b'"penColor": 0, "penWidth": 0, "points": [[0, 0], [10, 10]]}]}]}')

    cur = os.path.join(out, "cursor_fuzz")
    os.makedirs(cur, exist_ok=True)
    for name in sorted(os.listdir(os.path.join(ROOT, "resources", "cur")))[:4]:
        if name.endswith(".cur"):
            shutil.copy(os.path.join(ROOT, "resources", "cur", name), os.path.join(cur, name))

    rep = os.path.join(out, "report_description_fuzz")
    os.makedirs(rep, exist_ok=True)
    shutil.copy(os.path.join(ex, "Untitled.frf"), os.path.join(rep, "Untitled.frf"))

    upd = os.path.join(out, "updater_args_fuzz")
    for i, text in enumerate(["dir/file.txt", "a\\b\\..\\c", "./x/./y", "C:/evil", "/abs",
                              "/wait\0Editor\0/exec\0glyphsmith\0/path\0/opt/g\0/zip\0u.zip\0/zip"]):
        put(upd, "seed%d" % i, text.encode())

    wmf = os.path.join(out, "wmf_reader_fuzz")
    put(wmf, "small.wmf", small_wmf())
    if glbtool:
        with tempfile.TemporaryDirectory() as tmp:
            for n in (1, 2, 5, 9):
                subprocess.run([glbtool, "export", os.path.join(ex, "Symbols.glb"), "--symbol", str(n),
                                "--format", "wmf", "--out", tmp], capture_output=True)
            for name in sorted(os.listdir(tmp)):
                shutil.copy(os.path.join(tmp, name), os.path.join(wmf, name))

if __name__ == "__main__":
    main()
