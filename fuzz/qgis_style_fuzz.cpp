// The QGIS style reader: any bytes are either refused with a reason or read
// into symbols, each with its loss entry.
#include "formats/qgis/QgisStyleImport.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TImportResult r = ReadQgisStyleBytes(bytes, "fuzz.xml");
    if (!r.Ok) {
        Check(!r.Error.isEmpty() && r.Library.Items.empty(), "a refused style says why and gives nothing");
        return 0;
    }
    Check(r.Losses.Symbols.size() >= r.Library.Items.size(), "every symbol has its loss entry");
    for (const TGisSymbol& s : r.Library.Items)
        Check(s.StrokeCount == int32_t(s.Strokes.size()), "stroke count kept");
    return 0;
}
