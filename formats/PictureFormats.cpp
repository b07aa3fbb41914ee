// The picture exports, one file per symbol: SVG, PNG, WMF and PDF. They carry
// a sign's drawing only; the catalogue attributes stay behind. SVG is read
// too (svg/SvgSymbols.h).
#include "formats/FileFormat.h"

#include "formats/svg/SvgSymbols.h"

namespace {

TFileFormat PictureFormat(const char* id, const char* title, const char* carries, TExportFormat picture)
{
    TFileFormat format;
    format.Id = id;
    format.Title = title;
    format.Extensions = {ExportExtension(picture)};
    format.Carries = carries;
    format.Draws = true;
    format.WriteSymbol = [picture](const TGisSymbol& symbol, const TExportOptions& options, const QString& path,
                                   QString* error) {
        TExportOptions how = options;
        how.Format = picture;
        return ExportSymbol(symbol, how, path, error);
    };
    return format;
}

}  // namespace

TFileFormat SvgPictureFormat()
{
    // One row both ways: a drawing read becomes symbols, a symbol written
    // becomes a drawing; the two never compete, since convert asks for a
    // reader of IN and export for a per-symbol writer.
    TFileFormat format = PictureFormat("svg", "SVG",
                                       "read: each <symbol> of a sheet, or the whole drawing, as a symbol; "
                                       "written: a sign's drawing, hatches as shapes",
                                       TExportFormat::Svg);
    format.Read = ReadSvgFile;
    return format;
}

TFileFormat PngPictureFormat()
{
    return PictureFormat("png", "PNG", "a sign's drawing as pixels, transparent background", TExportFormat::Png);
}

TFileFormat WmfPictureFormat()
{
    return PictureFormat("wmf", "Windows Metafile", "a sign's drawing at real size", TExportFormat::Wmf);
}

TFileFormat PdfPictureFormat()
{
    return PictureFormat("pdf", "PDF", "a sign's drawing, vector, one page", TExportFormat::Pdf);
}
