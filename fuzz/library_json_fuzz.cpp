// The JSON input of glbtool build: accepted JSON makes a library whose JSON
// form builds the same library again; what the piecewise reader accepts, the
// whole-document reader accepts too, as the same library.
#include "tools/LibraryJson.h"
#include "fuzz/ScratchFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    TGisSymbols library;
    std::string error;
    const bool whole = LibraryFromJson(json, library, error);
    QBuffer device;
    device.setData(json);
    device.open(QIODevice::ReadOnly);
    TGisSymbols pieces;
    if (LibraryFromJsonPieces(device, pieces)) {
        Check(whole, "what is read in pieces is read whole");
        Check(LibraryToJson(pieces) == LibraryToJson(library), "the same library either way");
    }
    if (!whole) {
        Check(!error.empty(), "a refused input says why");
        return 0;
    }
    const std::string text = LibraryToJson(library);
    TGisSymbols again;
    Check(LibraryFromJson(QByteArray::fromStdString(text), again, error), "the JSON written is accepted");
    Check(LibraryToJson(again) == text, "JSON -> library -> JSON is stable");
    return 0;
}
