"""The PDFs glbtool writes, read by poppler as other people read them.

- The printed sheet of an area pattern draws the pattern at the size the
  preview PDF has (the tiling pattern's scale on the page).
- No image in a preview, a printed sheet, a catalogue or a symbol export is
  stored lossy (JPEG or JPEG 2000), and the pattern's colour read back from
  the rendered page is the stored colour exactly.
- The catalogue at 2 to 6 columns shows every entry's lines whole: every
  entry's name, code line, size line and group line is in the text, in order,
  and no two words lie over one another.

usage: pdf_output_check.py GLBTOOL LIBRARY WORKDIR
Needs poppler-utils (pdftoppm, pdftotext) and numpy.
"""
import json
import os
import re
import subprocess
import sys

import numpy as np

failures = []

# Symbol 11 of the example library: "Ліс листяний", a green pattern.
PATTERN_SYMBOL = 11
PATTERN_RGB = (0x1E, 0x78, 0x28)


def fail(text):
    failures.append(text)
    print("FAIL: " + text)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout


def pdf_objects(path):
    """The dictionaries of the file's objects, as text (Qt writes them
    uncompressed; only the streams are compressed)."""
    data = open(path, "rb").read().decode("latin-1")
    return re.findall(r"\d+ 0 obj\s*(<<.*?)(?:stream|endobj)", data, re.S)


def pattern_scales(path):
    scales = []
    for d in pdf_objects(path):
        if "/PatternType 1" in d:
            m = re.search(r"/Matrix \[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)", d)
            if m:
                a, b = float(m.group(1)), float(m.group(2))
                scales.append((a * a + b * b) ** 0.5)
    return scales


def image_filters(path):
    filters = []
    for d in pdf_objects(path):
        if "/Subtype /Image" in d:
            m = re.search(r"/Filter\s*(\[[^\]]*\]|/\w+)", d)
            filters.append(m.group(1) if m else "none")
    return filters


def render_rgb(pdf, dpi, prefix):
    # Without smoothing, so that a pixel shows one colour of the page.
    run("pdftoppm", "-r", str(dpi), "-aa", "no", "-aaVector", "no", "-f", "1", "-l", "1", pdf, prefix)
    ppm = [f for f in os.listdir(os.path.dirname(prefix)) if f.startswith(os.path.basename(prefix) + "-")][0]
    data = open(os.path.join(os.path.dirname(prefix), ppm), "rb").read()
    # P6, width, height, maxval, then the pixels.
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    w, h = int(m.group(1)), int(m.group(2))
    return np.frombuffer(data[m.end():m.end() + w * h * 3], dtype=np.uint8).reshape(h, w, 3)


def check_pattern_and_images(glbtool, library, workdir):
    preview = os.path.join(workdir, "preview.pdf")
    sheet = os.path.join(workdir, "sheet.pdf")
    export_dir = os.path.join(workdir, "export")
    catalogue = os.path.join(workdir, "catalogue-images.pdf")
    run(glbtool, "preview", library, "--symbol", str(PATTERN_SYMBOL), "--mode", "area2", "--out", preview)
    run(glbtool, "print", library, "--symbol", str(PATTERN_SYMBOL), "--mode", "area2", "--out", sheet)
    run(glbtool, "catalogue", library, "--out", catalogue)
    exported = run(glbtool, "export", library, "--symbol", str(PATTERN_SYMBOL), "--format", "pdf",
                   "--out", export_dir).decode().strip()

    ours, printed = pattern_scales(preview), pattern_scales(sheet)
    if not ours or not printed:
        fail("no tiling pattern in the preview (%r) or the sheet (%r)" % (ours, printed))
    elif any(abs(s - ours[0]) > 1e-6 * ours[0] for s in printed + ours):
        fail("the sheet's pattern is drawn at %r of the page, the preview's at %r" % (printed, ours))

    for pdf in (preview, sheet, catalogue, exported):
        lossy = [f for f in image_filters(pdf) if "DCT" in f or "JPX" in f]
        if lossy:
            fail("%s stores images lossy: %r" % (os.path.basename(pdf), lossy))
    # Rendered at 4 page pixels to a pattern pixel, the green reads back as
    # stored.
    for pdf in (preview, sheet):
        rgb = render_rgb(pdf, 384, os.path.join(workdir, os.path.basename(pdf)[:-4]))
        exact = np.all(rgb == np.array(PATTERN_RGB, dtype=np.uint8), axis=2).sum()
        greenish = ((rgb[:, :, 1].astype(int) - rgb[:, :, 0] > 40) & (rgb[:, :, 1].astype(int) - rgb[:, :, 2] > 40)).sum()
        if greenish == 0 or exact < 0.9 * greenish:
            fail("%s: %d pixels of the stored green #%02X%02X%02X among %d green ones"
                 % (os.path.basename(pdf), exact, *PATTERN_RGB, greenish))


def words_by_page(pdf):
    html = run("pdftotext", "-bbox", pdf, "-").decode("utf-8")
    pages = []
    for page in re.findall(r"<page [^>]*>(.*?)</page>", html, re.S):
        words = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>', page)
        pages.append([(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in words])
    return pages


def overlapping_words(words):
    """Pairs of words whose boxes share more than a fifth of the smaller."""
    if len(words) < 2:
        return []
    box = np.array([w[:4] for w in words])
    x0, y0, x1, y1 = (box[:, i][:, None] for i in range(4))
    w = np.maximum(0, np.minimum(x1, x1.T) - np.maximum(x0, x0.T))
    h = np.maximum(0, np.minimum(y1, y1.T) - np.maximum(y0, y0.T))
    area = (x1 - x0) * (y1 - y0)
    share = w * h / np.maximum(1e-9, np.minimum(area, area.T))
    np.fill_diagonal(share, 0)
    i, j = np.nonzero(np.triu(share > 0.2))
    return [(words[a][4], words[b][4]) for a, b in zip(i, j)]


def squeeze(text):
    return re.sub(r"\s+", "", text)


def check_catalogue(glbtool, library, workdir, dump):
    for columns in range(2, 7):
        pdf = os.path.join(workdir, "catalogue-%d.pdf" % columns)
        run(glbtool, "catalogue", library, "--out", pdf, "--columns", str(columns))
        text = squeeze(run("pdftotext", "-raw", pdf, "-").decode("utf-8"))
        at = 0
        for index, item in enumerate(dump):
            name = " ".join(item["name"].split()) or "(без имени)"
            lines = [name,
                     "Код %d · номер %d · индекс %d" % (item["code"], item["number"], index),
                     "Размер %.2f × %.2f мм" % (item["length"] / 100, item["height"] / 100),
                     "Группа:"]
            for line in lines:
                found = text.find(squeeze(line), at)
                if found < 0:
                    fail("%d columns: entry %d lacks %r (or shows it out of order)" % (columns, index, line))
                    break
                at = found + len(squeeze(line))
        for number, words in enumerate(words_by_page(pdf), 1):
            for a, b in overlapping_words(words)[:3]:
                fail("%d columns, page %d: %r lies over %r" % (columns, number, a, b))


def main():
    glbtool, library, workdir = sys.argv[1:4]
    os.makedirs(workdir, exist_ok=True)
    dump = json.loads(run(glbtool, "dump", library))["symbols"]
    check_pattern_and_images(glbtool, library, workdir)
    check_catalogue(glbtool, library, workdir, dump)


if __name__ == "__main__":
    main()
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("the PDFs read back as drawn")
