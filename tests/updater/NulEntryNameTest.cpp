// An entry name with a NUL byte in it, which zip tools refuse to write and
// libzip hands on with a space in its place: the entry is refused, named as
// stored, and nothing of the update goes in.
#include "tests/updater/ArchiveFixtures.h"
#include "updater/ZipExtract.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using TStoredEntry = std::pair<QByteArray, QByteArray>;  // name as stored, bytes

quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put16(QByteArray& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(QByteArray& out, quint32 v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A ZIP of stored (uncompressed) entries, byte by byte: the local headers
// with the data, the central directory and its end record.
QByteArray StoredZip(const std::vector<TStoredEntry>& entries)
{
    QByteArray local, central;
    for (const auto& [name, data] : entries) {
        const quint32 offset = quint32(local.size());
        const quint32 crc = Crc32(data);
        local += "PK\3\4";
        Put16(local, 20);  // version needed
        Put16(local, 0);  // flags
        Put16(local, 0);  // stored
        Put16(local, 0);  // time
        Put16(local, 0x21);  // date: 1980-01-01
        Put32(local, crc);
        Put32(local, quint32(data.size()));
        Put32(local, quint32(data.size()));
        Put16(local, unsigned(name.size()));
        Put16(local, 0);  // extra
        local += name + data;

        central += "PK\1\2";
        Put16(central, 20);  // made by
        Put16(central, 20);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0x21);
        Put32(central, crc);
        Put32(central, quint32(data.size()));
        Put32(central, quint32(data.size()));
        Put16(central, unsigned(name.size()));
        Put16(central, 0);  // extra
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, 0);  // external attributes
        Put32(central, offset);
        central += name;
    }
    QByteArray zip = local + central;
    zip += "PK\5\6";
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, unsigned(entries.size()));
    Put16(zip, unsigned(entries.size()));
    Put32(zip, quint32(central.size()));
    Put32(zip, quint32(local.size()));
    Put16(zip, 0);
    return zip;
}

TEST(NulInEntryName, IsRefusedAsStoredAndNothingIsInstalled)
{
    struct TCase {
        QByteArray Stored;
        const char* Shown;  // as the error box names it
    };
    const std::vector<TCase> cases = {
        {QByteArray("n.txt\0hidden", 12), "n.txt\\0hidden"},
        {QByteArray("n.txt\0", 6), "n.txt\\0"},
        {QByteArray("\0n.txt", 6), "\\0n.txt"},
        {QByteArray("dir\0x/n.txt", 11), "dir\\0x/n.txt"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString archive = tmp.filePath(QStringLiteral("nul.zip"));
        WriteTree(tmp.path(),
                  {{QStringLiteral("nul.zip"),
                    StoredZip({{"a b.txt", "a real space"}, {c.Stored, "where does it go?"}, {"ok.txt", "fine"}})}});
        const QString install = tmp.filePath(QStringLiteral("install"));
        WriteTree(install, {{QStringLiteral("ok.txt"), "old"}});

        const std::vector<TExtractError> errors = ExtractArchive(archive, install, [](TProgressKind, qint64) {});

        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Entry, QString::fromLatin1(c.Shown));
        EXPECT_EQ(errors[0].Reason, QStringLiteral("ім'я містить нульовий байт"));
        EXPECT_EQ(ReadTree(install), (QMap<QString, QByteArray>{{QStringLiteral("ok.txt"), "old"}}));
    }
}

// The names a NUL could hide behind, with real spaces, go in as they are.
TEST(NulInEntryName, RealSpacesInNamesAreNotTakenForOne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString archive = tmp.filePath(QStringLiteral("spaces.zip"));
    WriteTree(tmp.path(), {{QStringLiteral("spaces.zip"),
                            StoredZip({{"n.txt hidden", "one"}, {"my docs/user guide.txt", "two"}, {" lead", "3"}})}});
    const QString install = tmp.filePath(QStringLiteral("install"));

    EXPECT_TRUE(ExtractArchive(archive, install, [](TProgressKind, qint64) {}).empty());
    EXPECT_EQ(ReadTree(install), (QMap<QString, QByteArray>{{QStringLiteral("n.txt hidden"), "one"},
                                                            {QStringLiteral("my docs/user guide.txt"), "two"},
                                                            {QStringLiteral(" lead"), "3"}}));
}

}  // namespace
