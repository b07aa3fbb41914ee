/*
 * Keeps the one table of format rows and answers questions about it: lookup by id, the choice of a
 * format for a path, and the texts for help and file dialogs. The functions walk AllFormats(), so
 * the order of the rows decides between formats that claim the same extension as well as the order
 * of the printed lists. FormatForFile narrows by extension and, for reading only, by the file's
 * first bytes; FormatOrLibrary adds the fallback.
 */
#include "formats/FormatRegistry.h"

#include <QFile>
#include <QFileInfo>

// Each format's row, defined in its own file.
TFileFormat GlbFormat();
TFileFormat SvgPictureFormat();
TFileFormat PngPictureFormat();
TFileFormat WmfPictureFormat();
TFileFormat PdfPictureFormat();
TFileFormat QgisStyleFormat();
TFileFormat MapperFormat();

const std::vector<TFileFormat>& AllFormats()
{
    // Built once, on the first call, and constant afterwards, so the row pointers and references
    // handed out by the lookups stay valid.
    static const std::vector<TFileFormat> formats = {
        GlbFormat(),        SvgPictureFormat(), PngPictureFormat(), WmfPictureFormat(),
        PdfPictureFormat(), QgisStyleFormat(),  MapperFormat(),
    };
    return formats;
}

const TFileFormat* FormatById(const QString& id)
{
    for (const TFileFormat& format : AllFormats())
        if (format.Id.compare(id, Qt::CaseInsensitive) == 0)
            return &format;
    return nullptr;
}

namespace {

// Enough of a file's start for a content test to find its root element
// behind an XML declaration, comments and a doctype.
constexpr qint64 SniffBytes = 4096;

QByteArray FileHead(const QString& path)
{
    QFile file(path);
    // A directory or an unreadable file gives an empty head, with which FormatForFile can still
    // choose a row that has no Sniff.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(SniffBytes);
}

}  // namespace

const TFileFormat* FormatForFile(const QString& path, bool forWriting)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    std::vector<const TFileFormat*> candidates;
    for (const TFileFormat& format : AllFormats()) {
        if (!(forWriting ? format.Writes() : format.Reads()))
            continue;
        if (format.Extensions.contains(extension))
            candidates.push_back(&format);
    }
    // Writing never looks at contents, since the target may not exist yet: the first matching row
    // wins.
    if (candidates.empty() || forWriting)
        return candidates.empty() ? nullptr : candidates.front();
    // A reader with a content test takes only files that pass it, even when
    // it is the only one for the extension: an .xml is not guessed.
    const QByteArray head = FileHead(path);
    for (const TFileFormat* format : candidates)
        if (format->Sniff && format->Sniff(head))
            return format;
    // Rows without a test come second, so a passed content test wins whatever the row order.
    for (const TFileFormat* format : candidates)
        if (!format->Sniff)
            return format;
    return nullptr;
}

const TFileFormat& FormatOrLibrary(const QString& path, bool forWriting)
{
    const TFileFormat* format = FormatForFile(path, forWriting);
    // The dereference relies on the registry holding a row with the id "glb".
    return format ? *format : *FormatById("glb");
}

QString FormatIdList(const std::function<bool(const TFileFormat&)>& keep)
{
    QStringList ids;
    for (const TFileFormat& format : AllFormats())
        if (keep(format))
            ids << format.Id;
    if (ids.size() < 2)
        return ids.join("");
    const QString last = ids.takeLast();
    return ids.join(", ") + " or " + last;
}

QString FormatPatterns(const TFileFormat& format)
{
    QStringList patterns;
    for (const QString& extension : format.Extensions)
        patterns << "*." + extension;
    return patterns.join(' ');
}

QString OpenDialogFilter(bool foreignOnly)
{
    QStringList filters;
    QStringList all;
    for (const TFileFormat& format : AllFormats()) {
        if (!format.Reads() || (foreignOnly && format.Id == "glb"))
            continue;
        filters << QString("%1 (%2)").arg(format.Title, FormatPatterns(format));
        all << FormatPatterns(format);
    }
    // With a single format the combined entry would only repeat it.
    if (filters.size() > 1)
        filters.prepend(QString("Все поддерживаемые файлы (%1)").arg(all.join(' ')));
    return filters.join(";;");
}
