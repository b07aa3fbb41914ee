// Damaged files are refused with a message naming the file and the problem,
// the library in memory stays as it was, and the reader never allocates more
// than the file can justify (checked by the largest single allocation).
#include "tests/library/GlbBytes.h"
#include "library/LibraryFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Atomic because the operator new below serves the whole program and may be called from any
// thread.
std::atomic<std::size_t> LargestAllocation{0};
}

// Replaces the global allocator for the whole test program, so allocations made inside ReadLibrary
// are measured without changing it. The default new[] comes through here too. What is kept is the
// largest single request, not the total.
void* operator new(std::size_t size)
{
    std::size_t seen = LargestAllocation.load();
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has stored one at least as large.
    while (size > seen && !LargestAllocation.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, which would look like a failure here, so a zero-size request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using TS = TGlbBytes::TSymbol;
using TK = TGlbBytes::TStroke;

struct TDamagedCase {
    const char* What;
    TGlbBytes File;
    const char* Mentions;  // a word the message must hold
};

std::vector<TDamagedCase> Cases()
{
    std::vector<TDamagedCase> cases;
    const auto add = [&](const char* what, TGlbBytes b, const char* mentions) {
        cases.push_back({what, std::move(b), mentions});
    };
    add("empty file", TGlbBytes(), "обрезан");
    add("13 bytes", TGlbBytes().Raw("GISSYMBOL6").Raw("\x01\x00\x00"), "обрезан");
    add("unknown signature", TGlbBytes().Header("GISSYMBOL5", 0), "GISSYMBOL5");
    add("lower-case signature", TGlbBytes().Header("gissymbol6", 0), "сигнатура");
    add("negative symbol count", TGlbBytes().Header("GISSYMBOL6", -1), "-1");
    add("huge symbol count", TGlbBytes().Header("GISSYMBOL6", 2000000000), "2000000000");
    add("huge count, older version", TGlbBytes().Header("GISSYMBOLS", 0x7FFFFFFF).OldSymbol("a", 0, 0, 0, 0),
        "2147483647");
    add("count one too many", TGlbBytes().Header("GISSYMBOL6", 2).Symbol(TS{"a", 0, 0, 0, 0, 0, 0, 0, 0, 0}), "символ");
    add("negative stroke count", TGlbBytes().Header("GISSYMBOL6", 1).Symbol(TS{"a", 0, -5, 0, 0, 0, 0, 0, 0, 0}), "-5");
    add("huge stroke count", TGlbBytes().Header("GISSYMBOL6", 1).Symbol(TS{"a", 0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0, 0}),
        "штрих");
    // The 144 zero bytes are room for four strokes of 36 bytes, so the strokes alone would fit.
    // The second symbol promised by the header then has nothing left, and the message has to speak
    // of strokes.
    add("stroke count leaves no room for the next symbol",
        TGlbBytes().Header("GISSYMBOL6", 2).Symbol(TS{"a", 0, 4, 0, 0, 0, 0, 0, 0, 0}).Raw(std::string(144, '\0')),
        "штрих");
    add("negative point count",
        TGlbBytes()
            .Header("GISSYMBOL6", 1)
            .Symbol(TS{"a", 0, 1, 0, 0, 0, 0, 0, 0, 0})
            .Stroke(TK{0, 0, 0, 0, 0, 0, 0, -2, 0, 0, 0, 0}),
        "-2");
    add("huge point count",
        TGlbBytes()
            .Header("GISSYMBOL6", 1)
            .Symbol(TS{"a", 0, 1, 0, 0, 0, 0, 0, 0, 0})
            .Stroke(TK{0, 0, 0, 0, 0, 0, 0, 0x7FFFFFFF, 0, 0, 0, 0}),
        "точ");
    // The stroke promises three points; two are whole and the third ends after its first
    // coordinate.
    add("truncated in the points",
        TGlbBytes()
            .Header("GISSYMBOL6", 1)
            .Symbol(TS{"a", 0, 1, 0, 0, 0, 0, 0, 0, 0})
            .Stroke(TK{0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0})
            .Point(1, 1)
            .Point(2, 2)
            .Int(3),
        "обрезан");
    add("truncated in a stroke record",
        TGlbBytes().Header("GISSYMBOL6", 1).Symbol(TS{"a", 0, 1, 0, 0, 0, 0, 0, 0, 0}).Raw(std::string(30, '\0')),
        "обрезан");
    add("truncated in the older record", TGlbBytes().Header("GISSYMBOLS", 1).Raw(std::string(62, '\0')), "обрезан");
    return cases;
}

TEST(DamagedFileTest, RefusedWithAClearMessageAndNoChange)
{
    QTemporaryDir dir;
    for (const TDamagedCase& c : Cases()) {
        SCOPED_TRACE(c.What);
        const std::string file = dir.filePath("damaged.glb").toStdString();
        c.File.Save(file);

        // Recognisable old content, compared after the refusal to show that nothing was replaced.
        TGisSymbols lib;
        std::memcpy(lib.Signature, "GISSYMBOL6", 10);
        lib.Items.resize(2);
        lib.Items[1].Code = 77;
        lib.Count = 2;

        // Reset here so that building the case, saving it and filling lib do not count.
        LargestAllocation = 0;
        const TFileResult r = ReadLibrary(file, lib, false);
        // The limit is 2,097,152 bytes. A buffer sized straight from a count such as 2147483647
        // would exceed it even at one byte per record.
        EXPECT_LE(LargestAllocation.load(), std::size_t(1) << 21) << "allocated more than the file justifies";
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Error, TFileError::Damaged);
        EXPECT_NE(r.Message.find(file), std::string::npos) << r.Message;
        EXPECT_NE(r.Message.find(c.Mentions), std::string::npos) << r.Message;
        EXPECT_EQ(r.Message.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(lib.Count, 2);
        // An ASSERT, since the next line indexes Items[1].
        ASSERT_EQ(lib.Items.size(), 2u);
        EXPECT_EQ(lib.Items[1].Code, 77);
    }
}

TEST(DamagedFileTest, EveryCutOfAGoodFileIsRefused)
{
    TGlbBytes good;
    good.Header("GISSYMBOL6", 2);
    // One symbol has strokes and the other none, so the cuts fall inside symbols, strokes and
    // points as well as on the borders between them.
    good.Symbol(TS{"a", 1, 2, 5, 5, 1, 1, 1, 1, 1});
    good.Stroke(TK{0, 1, 2, 3, 4, 5, 6, 2, 0, 0, 1, 1}).Point(0, 0).Point(1, 1);
    good.Stroke(TK{3, 0, 0, 0, 0, 0, 0, 3, 0, 0, 1, 1}).Point(0, 0).Point(1, 1).Point(1, 0);
    good.Symbol(TS{"b", 0, 0, 5, 5, 2, 2, 2, 2, 2});
    QTemporaryDir dir;
    const std::string file = dir.filePath("cut.glb").toStdString();
    TGisSymbols lib;
    // n is the number of bytes kept, from 0 (an empty file) to one less than the whole.
    for (std::size_t n = 0; n < good.Bytes.size(); ++n) {
        TGlbBytes cut;
        cut.Bytes = good.Bytes.substr(0, n);
        cut.Save(file);
        EXPECT_FALSE(ReadLibrary(file, lib, false).Ok) << "cut at " << n;
    }
    // The uncut bytes must load, which shows that the refusals above came from the cut and not
    // from the sample itself.
    good.Save(file);
    EXPECT_TRUE(ReadLibrary(file, lib, false).Ok);
    EXPECT_EQ(lib.Count, 2);
}

}  // namespace
