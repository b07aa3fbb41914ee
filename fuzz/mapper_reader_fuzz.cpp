// The Mapper reader: any bytes are either refused with a reason or read into
// symbols whose strokes hold their counts, each source symbol with its loss
// entry; bounded in time and memory by the reader's own limits.
#include "formats/mapper/MapperRead.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TImportResult r = ReadMapperBytes(bytes, "fuzz.omap");
    if (!r.Ok) {
        Check(!r.Error.isEmpty() && r.Library.Items.empty(), "a refused file says why and gives nothing");
        return 0;
    }
    Check(r.Losses.Symbols.size() >= r.Library.Items.size(), "every symbol has its loss entry");
    for (const TGisSymbol& s : r.Library.Items) {
        Check(s.StrokeCount == int32_t(s.Strokes.size()), "stroke count kept");
        for (const TGisStroke& stroke : s.Strokes)
            Check(stroke.PointCount == int32_t(stroke.Points.size()), "point count kept");
    }
    return 0;
}
