// OpenOrienteering Mapper's symbol sets (.omap, .xmap), both ways.
#include "formats/FileFormat.h"
#include "formats/mapper/MapperRead.h"
#include "formats/mapper/MapperWrite.h"

// Both extensions go through the same reader and writer, so the extension does not choose between
// two forms of the file.
TFileFormat MapperFormat()
{
    TFileFormat format;
    format.Id = "omap";
    format.Title = "OpenOrienteering Mapper";
    format.Extensions = {"omap", "xmap"};
    format.Carries = "signs, line styles and area fills as Mapper symbols; exactly back with our own data inside";
    format.Read = ReadMapperFile;
    format.Write = WriteMapperFile;
    return format;
}
