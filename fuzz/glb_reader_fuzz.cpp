// The .glb reader, both versions. Whatever it accepts must survive a write
// and a second read unchanged: the two writes are byte for byte equal, and
// the current version written from a current-version file is that file.
#include "library/LibraryFile.h"
#include "fuzz/ScratchFile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const std::string in = ScratchPath(".glb");
    static const std::string out1 = ScratchPath("-1.glb");
    static const std::string out2 = ScratchPath("-2.glb");
    if (!WriteScratch(in, data, size))
        return 0;

    TGisSymbols library;
    const TFileResult read = ReadLibrary(in, library, false);
    if (!read.Ok)
        return 0;
    Check(WriteLibrary(out1, library).Ok, "an accepted library can be written");
    TGisSymbols again;
    Check(ReadLibrary(out1, again, false).Ok, "a written library reads back");
    Check(again.Items.size() == library.Items.size(), "symbol count survives");
    Check(WriteLibrary(out2, again).Ok, "the library read back can be written");
    const std::string first = ReadScratch(out1);
    Check(first == ReadScratch(out2), "write -> read -> write is byte-exact");
    if (size >= 10 && std::memcmp(data, "GISSYMBOL6", 10) == 0) {
        // A current-version file keeps its bytes, except that a symbol past
        // the first with code 0 is given its position as code; bytes after
        // the last point (which the reader warns of) are not kept.
        if (read.Warning.empty())
            Check(first.size() == size, "current version keeps its length");
        else
            Check(first.size() < size, "only the bytes warned of are dropped");
    }
    return 0;
}
