/*
 * Loads the opening symbols of a binary symbol library in one forward pass. ReadLibraryHead takes
 * everything through a TCountedReader, whose Left falls with each read, and compares every
 * promised count with Left before it allocates memory for it. Both record layouts end up in the
 * same TGisSymbol, and each refusal leaves through Refused with a one-line problem and no symbols.
 */
#include "LibraryHead.h"

#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

#pragma pack(push, 1)
// The symbol record of the older version: half the name, no catalogue fields.
struct TOldSymbolRecord {
    // Filled straight from the file's bytes, so the fields are packed and keep the file's order:
    // 50 + 1 + 3 * 4 = 63.
    char Name[50];
    uint8_t Kind;
    int32_t StrokeCount;
    int32_t Length;
    int32_t Height;
};
#pragma pack(pop)
static_assert(sizeof(TOldSymbolRecord) == 63, "older symbol record is 63 bytes");

// Reads of exact sizes, with the bytes left in the file known.
class TCountedReader {
public:
    TCountedReader(QFile& file, qint64 size) : Left(size), File(file) {}
    qint64 Left;

    bool Read(void* dst, qint64 n)
    {
        // Refused before anything is read, so Left and dst are unchanged.
        if (n > Left)
            return false;
        char* out = static_cast<char*>(dst);
        // QFile::read may return fewer bytes than asked, hence the loop. With n of 0 it succeeds
        // without touching dst, which a stroke without points relies on.
        while (n > 0) {
            const qint64 got = File.read(out, n);
            if (got <= 0)
                return false;
            out += got;
            n -= got;
            Left -= got;
        }
        return true;
    }

private:
    QFile& File;
};

TLibraryHead Refused(const QString& problem)
{
    TLibraryHead head;
    head.Problem = problem;
    return head;
}

}  // namespace

TLibraryHead ReadLibraryHead(const std::string& fileName, int32_t symbols)
{
    QFile file;
    std::string error;
    switch (OpenRegularFile(fileName, file, error)) {
    case TRegularOpen::Opened: break;
    case TRegularOpen::NotAFile: return Refused("not a regular file");
    case TRegularOpen::Failed: return Refused(QString::fromStdString("cannot open: " + error));
    }
    TCountedReader in(file, file.size());

    TGisSymbolsHeader header;
    if (!in.Read(&header, sizeof header))
        return Refused("shorter than a library header");
    const bool current = std::memcmp(header.Signature, "GISSYMBOL6", 10) == 0;
    const bool older = std::memcmp(header.Signature, "GISSYMBOLS", 10) == 0;
    if (!current && !older)
        return Refused("not a symbol library (unknown signature)");
    const qint64 recordSize = current ? qint64(sizeof(TGisSymbolRecord)) : qint64(sizeof(TOldSymbolRecord));
    // Strokes are not counted yet, so this is a lower bound: 10 older symbols need at least 630
    // bytes. The 64-bit product cannot overflow.
    if (header.Count < 0 || qint64(header.Count) * recordSize > in.Left)
        return Refused(QString("damaged: the header promises %1 symbols").arg(header.Count));

    TLibraryHead head;
    // Asking for 5 of 3 symbols gives 3, and a negative request gives 0.
    const int32_t wanted = std::max(0, std::min(symbols, header.Count));
    std::memcpy(head.Library.Signature, header.Signature, sizeof header.Signature);
    head.Library.Items.reserve(std::size_t(wanted));
    for (int32_t i = 0; i < wanted; ++i) {
        TGisSymbol symbol;
        if (current) {
            // Fills only the record part of the symbol; Strokes is a separate member, sized below.
            if (!in.Read(static_cast<TGisSymbolRecord*>(&symbol), sizeof(TGisSymbolRecord)))
                return Refused(QString("damaged: symbol %1 is cut short").arg(i + 1));
        } else {
            TOldSymbolRecord rec;
            if (!in.Read(&rec, sizeof rec))
                return Refused(QString("damaged: symbol %1 is cut short").arg(i + 1));
            std::memcpy(symbol.Name, rec.Name, sizeof rec.Name);
            symbol.Kind = rec.Kind;
            symbol.StrokeCount = rec.StrokeCount;
            symbol.Length = rec.Length;
            symbol.Height = rec.Height;
            if (i > 0)
                symbol.Number = i;
        }
        // Applies to both versions: a code of 0 becomes the position, except for the first symbol.
        if (symbol.Code == 0 && i > 0)
            symbol.Code = i;
        // The records still owed after this symbol's strokes bound every count.
        const qint64 owed = qint64(header.Count - i - 1) * recordSize;
        if (symbol.StrokeCount < 0 || qint64(symbol.StrokeCount) * qint64(sizeof(TGisStrokeRecord)) + owed > in.Left)
            return Refused(QString("damaged: symbol %1 promises %2 strokes").arg(i + 1).arg(symbol.StrokeCount));
        symbol.Strokes.resize(std::size_t(symbol.StrokeCount));
        for (int32_t j = 0; j < symbol.StrokeCount; ++j) {
            TGisStroke& stroke = symbol.Strokes[std::size_t(j)];
            if (!in.Read(static_cast<TGisStrokeRecord*>(&stroke), sizeof(TGisStrokeRecord)))
                return Refused(QString("damaged: symbol %1 is cut short").arg(i + 1));
            // The same bound one level down: the later strokes of this symbol and the later
            // symbols must still fit behind these points.
            const qint64 strokesOwed = qint64(symbol.StrokeCount - j - 1) * qint64(sizeof(TGisStrokeRecord)) + owed;
            if (stroke.PointCount < 0 || qint64(stroke.PointCount) * qint64(sizeof(TPoint)) + strokesOwed > in.Left)
                return Refused(
                    QString("damaged: a stroke of symbol %1 promises %2 points").arg(i + 1).arg(stroke.PointCount));
            stroke.Points.resize(std::size_t(stroke.PointCount));
            if (!in.Read(stroke.Points.data(), qint64(stroke.Points.size() * sizeof(TPoint))))
                return Refused(QString("damaged: symbol %1 is cut short").arg(i + 1));
        }
        head.Library.Items.push_back(std::move(symbol));
    }
    // The number loaded, not the header's, so Count matches Items.
    head.Library.Count = wanted;
    head.Ok = true;
    return head;
}
