// An installation and a two-archive update of it, shared by the tests of
// the update as a whole: some files replaced, one kept, new files in new
// folders, and one file that both archives carry (the second wins).
#pragma once

#include "tests/updater/ArchiveFixtures.h"

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>

namespace UpdateFixture {

// Compressible, so that a damaged middle stays inside the entry's data, and
// several read chunks long where it matters.
inline QByteArray Records(const char* tag, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += QByteArray(tag) + " record " + QByteArray::number(i) + '\n';
    return bytes;
}

inline QMap<QString, QByteArray> OldFiles()
{
    return {{QStringLiteral("app.bin"), Records("old app", 5000)},
            {QStringLiteral("readme.txt"), Records("old readme", 3000)},
            {QStringLiteral("data/table.txt"), Records("old table", 3000)},
            {QStringLiteral("data/keep.txt"), "stays as it is"}};
}

// The entries of each archive, in archive order; a name ending in "/" is a
// folder entry.
inline QStringList FirstEntries()
{
    return {"app.bin", "readme.txt", "data/table.txt"};
}
inline QStringList SecondEntries()
{
    return {"data/new/added.txt", "docs/", "docs/user guide.txt", "readme.txt"};
}

// The files written, in the order the update writes them: the first
// archive's readme is overwritten by the second's, so never written.
inline QStringList WrittenInOrder()
{
    return {"app.bin", "data/table.txt", "data/new/added.txt", "docs/user guide.txt", "readme.txt"};
}

inline QMap<QString, QByteArray> NewFiles(int archive)
{
    if (archive == 1)
        return {{QStringLiteral("app.bin"), Records("new app", 20000)},  // several read chunks
                {QStringLiteral("readme.txt"), Records("first readme", 3000)},
                {QStringLiteral("data/table.txt"), Records("new table", 3000)}};
    return {{QStringLiteral("data/new/added.txt"), Records("added", 3000)},
            {QStringLiteral("docs/user guide.txt"), Records("guide", 3000)},
            {QStringLiteral("readme.txt"), Records("second readme", 3000)}};
}

inline QMap<QString, QByteArray> InstalledFiles()
{
    QMap<QString, QByteArray> files = OldFiles();
    for (int archive : {1, 2})
        files.insert(NewFiles(archive));
    return files;
}

// argv: archive, source folder, entry names. Files are deflated and carry
// the Unix mode 0644; folder entries are stored as such.
inline const QString MakeArchive = QStringLiteral(R"(
import os, sys, zipfile
out, src, names = sys.argv[1], sys.argv[2], sys.argv[3:]
with zipfile.ZipFile(out, 'w') as z:
    for name in names:
        info = zipfile.ZipInfo(name, (2024, 5, 1, 12, 0, 0))
        info.create_system = 3
        if name.endswith('/'):
            info.external_attr = (0o040755 << 16) | 0x10
            z.writestr(info, b'')
        else:
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, open(os.path.join(src, name), 'rb').read())
)");

// Writes the two archives under `work`; returns their paths (empty on failure).
inline QStringList WriteArchives(const QString& work)
{
    QStringList archives;
    for (int archive : {1, 2}) {
        const QString src = QDir(work).filePath(QStringLiteral("src%1").arg(archive));
        const QString zip = QDir(work).filePath(QStringLiteral("update%1.zip").arg(archive));
        WriteTree(src, NewFiles(archive));
        if (!RunPython(MakeArchive, QStringList{zip, src} + (archive == 1 ? FirstEntries() : SecondEntries())))
            return {};
        archives << zip;
    }
    return archives;
}

// Puts the old installation in `install`, whatever was there.
inline void ResetInstallation(const QString& install)
{
    QDir(install).removeRecursively();
    WriteTree(install, OldFiles());
}

}  // namespace UpdateFixture
