// The SVG reader: any bytes are either refused with a reason or read into
// symbols whose strokes hold their counts, each with its loss entry.
#include "fuzz/ScratchFile.h"
#include "formats/svg/SvgSymbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TImportOptions options;
    options.SizeMm = 10;
    const TImportResult r = ReadSvgBytes(bytes, "fuzz.svg", "fuzz", options);
    if (!r.Ok) {
        Check(!r.Error.isEmpty() && r.Library.Items.empty(), "a refused drawing says why and gives nothing");
        return 0;
    }
    Check(r.Losses.Symbols.size() == r.Library.Items.size(), "one loss entry per symbol");
    for (const TGisSymbol& s : r.Library.Items) {
        Check(s.StrokeCount == int32_t(s.Strokes.size()), "stroke count kept");
        for (const TGisStroke& stroke : s.Strokes)
            Check(stroke.PointCount == int32_t(stroke.Points.size()), "point count kept");
    }
    return 0;
}
