// The JSON input of glbtool build: accepted JSON makes a library whose JSON
// form builds the same library again.
#include "LibraryJson.h"
#include "ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    TGisSymbols library;
    std::string error;
    if (!LibraryFromJson(json, library, error)) {
        Check(!error.empty(), "a refused input says why");
        return 0;
    }
    const std::string text = LibraryToJson(library);
    TGisSymbols again;
    Check(LibraryFromJson(QByteArray::fromStdString(text), again, error), "the JSON written is accepted");
    Check(LibraryToJson(again) == text, "JSON -> library -> JSON is stable");
    return 0;
}
