#include "updater/ZipStoredNames.h"

#include <QFile>

#include <cstring>

namespace {

constexpr char CentralHeader[] = "PK\1\2";
constexpr qsizetype CentralHeaderSize = 46;
constexpr qsizetype NameLengthAt = 28;

unsigned Get16(const uchar* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

}  // namespace

QMap<QByteArray, QByteArray> NamesStoredWithNul(const QString& archive, const QSet<QByteArray>& names)
{
    QMap<QByteArray, QByteArray> found;
    if (names.isEmpty())
        return found;

    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return found;  // libzip has just read it; reading it again failing is no NUL
    QByteArray copy;
    const uchar* data = file.map(0, file.size());
    qsizetype size = file.size();
    if (!data) {
        copy = file.readAll();
        data = reinterpret_cast<const uchar*>(copy.constData());
        size = copy.size();
    }

    // Every central directory record in the file, wherever libzip found the
    // one it read: a record with a NUL whose name, NULs made spaces or cut at
    // the first, is one of the entries' names gives that entry's stored bytes.
    for (qsizetype at = 0; at + CentralHeaderSize <= size;) {
        const void* hit = std::memchr(data + at, 'P', std::size_t(size - at));
        if (!hit)
            break;
        at = reinterpret_cast<const uchar*>(hit) - data;
        if (at + CentralHeaderSize > size)
            break;
        if (std::memcmp(data + at, CentralHeader, 4) != 0) {
            ++at;
            continue;
        }
        const qsizetype length = Get16(data + at + NameLengthAt);
        if (at + CentralHeaderSize + length <= size) {
            const QByteArray stored(reinterpret_cast<const char*>(data + at + CentralHeaderSize), length);
            if (const qsizetype nul = stored.indexOf('\0'); nul >= 0) {
                QByteArray spaced = stored;
                spaced.replace('\0', ' ');
                for (const QByteArray& given : {spaced, stored.left(nul)})
                    if (names.contains(given))
                        found.insert(given, stored);
            }
        }
        ++at;
    }
    return found;
}
