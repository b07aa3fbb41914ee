// .glb: the program's own library; everything a library holds, exactly.
#include "formats/GlbFormat.h"

#include "library/SymbolLists.h"

#include <QFile>

#include <cstring>

QString FileResultText(const QString& fileName, const TFileResult& result)
{
    const QString detail = QString::fromStdString(result.Detail);
    switch (result.Error) {
    case TFileError::CannotOpen: return QString("cannot open %1: %2").arg(fileName, detail);
    case TFileError::CannotWrite: return QString("cannot write %1: %2").arg(fileName, detail);
    // The other errors carry a whole sentence in Message, so the file name is not added here.
    default: return QString::fromStdString(result.Message);
    }
}

QString SymbolTypeName(int32_t kind)
{
    // Kind 0 is a background (area fill), 1 a point sign, 2 a line style.
    switch (kind) {
    case 0: return "area";
    case 2: return "line";
    // Kinds outside 0 to 2 are reported as points too.
    default: return "point";
    }
}

std::vector<int32_t> AllIndices(const TGisSymbols& library)
{
    std::vector<int32_t> all(library.Items.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = int32_t(i);
    return all;
}

TLossReport ExactReport(const QString& source, const TGisSymbols& library, const std::vector<int32_t>& indices)
{
    TLossReport report;
    report.Source = source;
    for (int32_t index : indices) {
        // The same range test as in WriteGlb, so the report has one entry for each symbol written,
        // with an index given twice counted twice.
        if (index < 0 || std::size_t(index) >= library.Items.size())
            continue;
        const TGisSymbol& symbol = library.Items[std::size_t(index)];
        // Losses stays empty and Imported keeps its default of true, which is what makes
        // CountLosses count the entry as exact.
        TSymbolLosses entry;
        entry.Code = QString::number(symbol.Code);
        entry.Name = SymbolNameText(symbol);
        entry.Type = SymbolTypeName(symbol.Kind);
        report.Symbols.push_back(entry);
    }
    return report;
}

namespace {

TImportResult ReadGlb(const QString& path, const TImportOptions&)
{
    TImportResult result;
    const TFileResult read = ReadLibrary(QFile::encodeName(path).toStdString(), result.Library, false);
    if (!read.Ok) {
        result.Error = FileResultText(path, read);
        // Whatever the failed read put there is dropped, because TImportResult promises an empty
        // Library on failure.
        result.Library = {};
        return result;
    }
    result.Ok = true;
    result.Warning = QString::fromStdString(read.Warning);
    result.Losses = ExactReport(path, result.Library, AllIndices(result.Library));
    return result;
}

TExportResult WriteGlb(const QString& path, const TGisSymbols& library, const std::vector<int32_t>& indices)
{
    TExportResult result;
    // The chosen symbols in their order: the others are left out as a
    // save leaves out the symbols marked for deletion.
    TGisSymbols chosen;
    // The selection starts as an empty library, so the signature bytes have to be brought over
    // from the source separately.
    std::memcpy(chosen.Signature, library.Signature, sizeof chosen.Signature);
    chosen.Items.reserve(indices.size());
    // Indices outside the library are skipped without an error; the order of `indices`, not that
    // of the library, becomes the order in the file.
    for (int32_t index : indices)
        if (index >= 0 && std::size_t(index) < library.Items.size())
            chosen.Items.push_back(library.Items[std::size_t(index)]);
    const TFileResult written = WriteLibrary(QFile::encodeName(path).toStdString(), chosen);
    if (!written.Ok) {
        result.Error = FileResultText(path, written);
        return result;
    }
    result.Ok = true;
    // The indices count positions in `library`, not in `chosen`: with indices {5, 7}, `chosen` has
    // only the positions 0 and 1, so reporting from it would skip both.
    result.Losses = ExactReport(path, library, indices);
    return result;
}

}  // namespace

TFileFormat GlbFormat()
{
    // Sniff, WriteSymbol and Draws keep their defaults: the extension alone decides, there is no
    // export per symbol, and a command-line program needs no GUI application for it.
    TFileFormat format;
    format.Id = "glb";
    format.Title = "GIS Symbols";
    format.Extensions = {"glb"};
    format.Carries = "everything: the program's own library (GISSYMBOL6; GISSYMBOLS is read too)";
    format.Read = ReadGlb;
    format.Write = WriteGlb;
    return format;
}
