// The .cur parser: a decoded cursor has an image and its hot spot.
#include "editor/editing/CursorFile.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TCursorImage> cursor = DecodeCursorFile(bytes);
    if (cursor)
        Check(!cursor->Image.isNull(), "a decoded cursor has an image");
    return 0;
}
