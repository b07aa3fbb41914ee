// Reading metafiles written by other programs, and refusing broken ones.
#include "render/metafile/Metafile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds a WMF byte by byte, as another program would write it.
struct TWmfBuilder {
    // Holds the records alone; File() puts the headers in front, so one builder can give both
    // kinds of file.
    QByteArray Body;
    // WMF words are little-endian: the low byte goes first.
    void U16(uint16_t v) { Body.append(char(v & 0xFF)), Body.append(char(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    void Record(uint16_t function, std::initializer_list<int> words)
    {
        // A record's size counts words and includes its own head: two for the size, one for the
        // function. LINETO with two parameters thus gives 5.
        U32(uint32_t(3 + words.size()));
        U16(function);
        for (int w : words)
            U16(uint16_t(w));
    }
    // The extents and inch go only into the placeable header; without it they are ignored.
    QByteArray File(bool placeable, int16_t right = 0, int16_t bottom = 0, uint16_t inch = 1440) const
    {
        QByteArray out;
        auto u16 = [&](uint16_t v) { out.append(char(v & 0xFF)), out.append(char(v >> 8)); };
        if (placeable) {
            // The key 0x9AC6CDD7 is written low word first. Handle, left and top are zero, so
            // right and bottom are also the width and height.
            u16(0xCDD7), u16(0x9AC6), u16(0), u16(0), u16(0), u16(uint16_t(right)), u16(uint16_t(bottom)), u16(inch);
            u16(0), u16(0);
            uint16_t sum = 0;
            // The checksum is the XOR of the ten words before it. With it the placeable header is
            // 22 bytes long, an offset the broken-file cases count on.
            for (int i = 0; i < 20; i += 2)
                sum ^= uint16_t(uint8_t(out[i]) | (uint8_t(out[i + 1]) << 8));
            u16(sum);
        }
        // The size in words covers the standard header (9 words, 18 bytes) and the records, but
        // not the placeable header.
        const uint32_t words = 9 + uint32_t(Body.size() / 2);
        u16(1), u16(9), u16(0x0300), u16(uint16_t(words)), u16(uint16_t(words >> 16)), u16(4), u16(20), u16(0), u16(0);
        return out + Body;
    }
};

// Each call overwrites the same in.wmf, so a path is good only until the next call. The file is
// closed on return, before the reader opens it.
QString Write(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("in.wmf"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

TEST(WmfReader, ReadsCommonRecordsOfOtherPrograms)
{
    TWmfBuilder b;
    // Placeable, 1440 units per inch, window 0..1440 twips = 1 inch square.
    b.Record(0x0626, {0x0F, 4, 0x4241, 0x4443});  // ESCAPE, skipped
    b.Record(0x020B, {0, 0});  // SETWINDOWORG
    b.Record(0x020C, {1440, 1440});  // SETWINDOWEXT y, x
    // The palette is never selected, but it must use up a slot: otherwise the pen and brush would
    // be 0 and 1, and the selections of 1 and 2 below would miss.
    b.Record(0x00F7, {0x300, 1, 0, 0});  // CREATEPALETTE takes slot 0
    b.Record(0x02FA, {0, 144, 0, 0x00FF, 0x0000});  // pen: red, 0.1 inch -> slot 1
    b.Record(0x02FC, {2, 0xFF00, 0x0000, 3});  // brush: green bdiagonal hatch -> slot 2
    b.Record(0x012D, {1});
    b.Record(0x012D, {2});
    b.Record(0x001E, {});  // SAVEDC
    // Set after SAVEDC, so RESTOREDC must undo it: the first trace line says xor, the later ones
    // copy.
    b.Record(0x0104, {7});  // SETROP2 xor
    b.Record(0x0214, {0, 0});  // MOVETO y, x
    b.Record(0x0213, {720, 720});  // LINETO
    // Both LINETOs continue from the MOVETO and are expected as one polyline of three points. 720
    // units become 720 * 2540 / 1440 = 1270, with y negated.
    b.Record(0x0213, {720, 1440});
    b.Record(0x0127, {0xFFFF});  // RESTOREDC -1: copy mode again
    // Two rings of three points each: the count, both lengths, then x, y pairs. 144, 288 and 432
    // units become 254, 508 and 762.
    b.Record(0x0538, {2, 3, 3, 0, 0, 144, 0, 0, 144, 288, 288, 432, 288, 288, 432});  // POLYPOLYGON
    // The text word is little-endian too: 0x4948 is stored as 48 49, "HI". x 72 becomes 127 and y
    // 144 becomes -254.
    b.Record(0x0A32, {144, 72, 2, 0, 0x4948});  // EXTTEXTOUT y, x, "HI"
    b.Record(0x0000, {});
    QTemporaryDir dir;
    std::optional<TMetafile> m = TMetafile::LoadFromWmf(Write(dir, b.File(true, 1440, 1440)));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->WidthHmm(), 2540);
    EXPECT_EQ(m->HeightHmm(), 2540);
    const QStringList lines = m->TraceLines();
    // One polyline, the joint fill, two outlines and the text.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "polyline pen=255/254/solid/xor brush=bdiagonal/65280 pts=0,0;1270,-1270;2540,-1270");
    // Two rings: one fill without a pen (rings joined through the first
    // point), then each outline.
    EXPECT_EQ(lines[1], "polygon pen=255/254/clear/copy brush=bdiagonal/65280 "
                        "pts=0,0;254,0;0,-254;0,0;0,0;508,-508;762,-508;508,-762;508,-508;0,0");
    EXPECT_EQ(lines[2], "polyline pen=255/254/solid/copy brush=bdiagonal/65280 pts=0,0;254,0;0,-254;0,0");
    EXPECT_TRUE(lines[4].startsWith("text ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith("at=127,-254 text=\"HI\"")) << lines[4].toStdString();
}

TEST(WmfReader, NonPlaceableFileTakesItsWindowAsThePicture)
{
    TWmfBuilder b;
    b.Record(0x020C, {96, 192});  // 2 x 1 inch at 96 per inch
    b.Record(0x041B, {96, 192, 0, 0});  // RECTANGLE b, r, t, l
    b.Record(0x0000, {});
    QTemporaryDir dir;
    // With no placeable header the size must come from SETWINDOWEXT: 192 / 96 inch is 5080 and 96
    // / 96 inch is 2540.
    std::optional<TMetafile> m = TMetafile::LoadFromWmf(Write(dir, b.File(false)));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->WidthHmm(), 5080);
    EXPECT_EQ(m->HeightHmm(), 2540);
    ASSERT_EQ(m->TraceLines().size(), 1);
    EXPECT_TRUE(m->TraceLines()[0].endsWith("box=0,0,5080,-2540"));
}

TEST(WmfReader, RefusesBrokenFiles)
{
    TWmfBuilder b;
    b.Record(0x0325, {2, 0, 0, 10, 10});
    b.Record(0x0000, {});
    const QByteArray good = b.File(true, 100, 100);
    QByteArray hugeRecord = good;
    // 22 + 18 skips both headers, so this is the low word of the first record's size.
    hugeRecord[22 + 18] = char(0xFF);  // first record claims ~64 K words
    hugeRecord[22 + 19] = char(0xFF);
    QByteArray zeroSize = good;
    // The size was 8 words (3 + 5), so its other three bytes are already zero and clearing this
    // one makes it 0.
    zeroSize[22 + 18] = 0;
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"unknown signature", QByteArray("GIF89a and more bytes than a header needs")},
        {"truncated", good.left(good.size() - 4)},
        {"record larger than the file", hugeRecord},
        {"record of size zero", zeroSize},
        {"header only", good.left(22 + 18)},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(TMetafile::LoadFromWmf(Write(dir, c.Bytes), &error)) << c.Name;
        EXPECT_FALSE(error.isEmpty()) << c.Name;
    }
    // The unchanged bytes load, so each refusal above comes from the damage and not from the base
    // file.
    EXPECT_TRUE(TMetafile::LoadFromWmf(Write(dir, good)));
    QString error;
    EXPECT_FALSE(TMetafile::LoadFromWmf(dir.filePath("missing.wmf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WmfReader, PolylineCountBeyondItsRecordDrawsNothing)
{
    TWmfBuilder b;
    // The record's own size is right (8 words) and only the point count is false, so the file
    // still loads and just this record is dropped.
    b.Record(0x0325, {30000, 0, 0, 10, 10});  // claims 30000 points, holds 2
    b.Record(0x0000, {});
    QTemporaryDir dir;
    std::optional<TMetafile> m = TMetafile::LoadFromWmf(Write(dir, b.File(true, 100, 100)));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->RecordCount(), 0u);
}

}  // namespace

namespace {

// The data memory of the process (heap and private mappings), from
// /proc/self/status; what RLIMIT_DATA limits.
long long DataBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

}  // namespace

// A big file is read without a copy of it and without gathering its
// records first: a child reads it under a data limit of the picture it
// makes plus twice the file (a reader holding the file and its record list
// beside the growing picture needed more than four times the file).
TEST(WmfReaderMemory, ABigFileIsReadWithinThePictureAndTwiceTheFile)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own allocator keeps the data limit from measuring the reader";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.wmf"));
    std::size_t records = 0;
    {
        TMetafile picture(40000, 30000);
        TMetafileCanvas canvas(picture);
        canvas.SetMapMode(TMapMode::HiMetric);
        for (int32_t i = 0; i < 2'000'000; ++i) {
            const int32_t x = (i * 37) % 39000, y = -((i * 53) % 29000);
            canvas.Polyline({{x, y}, {x + 60, y - 60}});
        }
        ASSERT_TRUE(picture.SaveToWmf(path));
        records = picture.RecordCount();
    }
    const long long fileBytes = QFileInfo(path).size();
    // The picture alone: what a read leaves behind, reserved room included.
    long long pictureBytes = 0;
    {
        const long long before = DataBytes();
        const std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(path);
        ASSERT_TRUE(loaded);
        ASSERT_GE(loaded->RecordCount(), records);
        records = loaded->RecordCount();
        pictureBytes = DataBytes() - before;
    }
    ASSERT_GT(fileBytes, 20'000'000);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto most = rlim_t(DataBytes() + pictureBytes + 2 * fileBytes);
        const rlimit limit{most, most};
        if (setrlimit(RLIMIT_DATA, &limit) != 0)
            _exit(2);
        try {
            const std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(path);
            _exit(loaded && loaded->RecordCount() == records ? 0 : 1);
        } catch (...) {
            _exit(3);  // out of memory
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died under the limit";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "file " << fileBytes << " B, picture " << pictureBytes << " B";
}
