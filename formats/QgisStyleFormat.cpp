// A QGIS style XML: the chosen symbols as QGIS marker, line and fill symbols
// with their catalogue attributes as tags; read back, or read from QGIS's
// own styles, by qgis/QgisStyleImport.h.
#include "formats/FileFormat.h"

#include "formats/qgis/QgisStyleImport.h"

#include "render/export/QgisStyle.h"

namespace {

TExportResult WriteStyle(const QString& path, const TGisSymbols& library, const std::vector<int32_t>& indices)
{
    TExportResult result;
    // No loss report: the style is a picture of each sign for QGIS, not a
    // copy of the library (its import names what does not come back).
    result.Ok = WriteQgisStyle(library, indices, path, &result.Error);
    return result;
}

}  // namespace

TFileFormat QgisStyleFormat()
{
    TFileFormat format;
    format.Id = "qgis-style";
    format.Title = "QGIS style";
    format.Extensions = {"xml"};
    format.Carries = "QGIS markers, lines and fills; we write signs, line styles and area fills, attributes as tags";
    format.Sniff = [](const QByteArray& head) { return head.contains("<qgis_style"); };
    format.Read = ReadQgisStyleFile;
    format.Write = WriteStyle;
    format.Draws = true;
    return format;
}
