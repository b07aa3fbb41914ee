#include "ZipStoredNames.h"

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
    QSet<QByteArray> candidates;
    for (const QByteArray& name : names)
        if (name.contains(' '))
            candidates.insert(name);
    if (candidates.isEmpty())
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
    // one it read: a record whose name, NULs made spaces, is one of the
    // entries' names gives that entry's stored bytes.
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
            if (stored.contains('\0')) {
                QByteArray asLibzipGivesIt = stored;
                asLibzipGivesIt.replace('\0', ' ');
                if (candidates.contains(asLibzipGivesIt))
                    found.insert(asLibzipGivesIt, stored);
            }
        }
        ++at;
    }
    return found;
}
