#include "library/LibraryFile.h"

#include "library/HeapReserve.h"
#include "library/ModelEdits.h"
#include "library/RegularFile.h"
#include "platform/SafeFile.h"
#include "platform/TaskControl.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

static_assert(std::endian::native == std::endian::little,
              "the reader and writer copy little-endian records as they are; "
              "a big-endian port needs byte swapping here");

namespace {

constexpr char kSignature6[10] = {'G', 'I', 'S', 'S', 'Y', 'M', 'B', 'O', 'L', '6'};
constexpr char kSignatureS[10] = {'G', 'I', 'S', 'S', 'Y', 'M', 'B', 'O', 'L', 'S'};

#pragma pack(push, 1)
// Symbol record of the older version ("GISSYMBOLS").
struct TGisSymbolRecordOld {
    char Name[50];
    uint8_t Kind;
    int32_t StrokeCount;
    int32_t Length;
    int32_t Height;
};
#pragma pack(pop)
static_assert(sizeof(TGisSymbolRecordOld) == 63, "older symbol record is 63 bytes");

constexpr std::size_t kHeaderSize = sizeof(TGisSymbolsHeader);
constexpr std::size_t kStrokeSize = sizeof(TGisStrokeRecord);
constexpr std::size_t kPointSize = sizeof(TPoint);
constexpr std::size_t kBufferSize = std::size_t(1) << 20;
// The writer's buffers: large enough that handing each to a new thread costs
// nothing worth counting.
constexpr std::size_t kWriteBufferSize = std::size_t(4) << 20;

const char* const kCannotOpenMessage = "!!!!!!!!!!!";

QString QtName(const std::string& fileName)
{
    return QFile::decodeName(QByteArray(fileName.data(), qsizetype(fileName.size())));
}

TFileResult Failure(TFileError error, std::string message, std::string detail = {})
{
    TFileResult r;
    r.Ok = false;
    r.Error = error;
    r.Message = std::move(message);
    r.Detail = std::move(detail);
    return r;
}

TFileResult Refuse(const std::string& fileName, const std::string& problem)
{
    return Failure(TFileError::Damaged, "Файл " + fileName + " не прочитан: " + problem + ".");
}

// The file could not be opened for writing (nothing was written). The
// system's reason follows on its own line.
TFileResult CannotWrite(const std::string& fileName, std::string detail)
{
    std::string message = "Невозможно открыть файл " + fileName + " !";
    if (!detail.empty())
        message += "\n" + detail;
    return Failure(TFileError::CannotWrite, std::move(message), std::move(detail));
}

// The write was started and failed: the old file is whole unless the file
// had to be written in place and the writing itself failed. To the user it is
// still a file that could not be written, said as such on the first line;
// the reason and what became of the old file follow on the second.
TFileResult NotSaved(const std::string& fileName, std::string detail, bool oldFileKept)
{
    std::string message =
        "Невозможно открыть файл " + fileName + " !\n" + detail +
        (oldFileKept ? ". Прежний файл не изменён." : ". Файл записан не полностью и может быть повреждён.");
    return Failure(TFileError::CannotWrite, std::move(message), std::move(detail));
}

std::string Num(long long v)
{
    return std::to_string(v);
}

// "5 байт", "2 байта", "1 байт": a number with the Russian word form it takes.
std::string Count(long long n, const char* one, const char* few, const char* many)
{
    const long long m = (n < 0 ? -n : n) % 100;
    const char* word = (m >= 11 && m <= 14) ? many : (m % 10 == 1) ? one : (m % 10 >= 2 && m % 10 <= 4) ? few : many;
    return Num(n) + " " + word;
}

std::string Bytes(long long n)
{
    return Count(n, "байт", "байта", "байт");
}

// The signature as text for a message: printable ASCII kept, the rest \xNN.
std::string ShowSignature(const char (&sig)[10])
{
    std::string s;
    static const char hex[] = "0123456789ABCDEF";
    for (char c : sig) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            s += c;
        } else {
            s += "\\x";
            s += hex[b >> 4];
            s += hex[b & 15];
        }
    }
    return s;
}

// Sequential reads through a large buffer. The file's size is known up front,
// so every count can be checked against the bytes that remain.
class TByteReader {
public:
    // A regular file, whose size is known.
    TByteReader(QFile& file, qint64 size)
        : File(&file), Size(size), Buffer(std::size_t(std::clamp<qint64>(size + 1, 4096, qint64(kBufferSize))))
    {
    }

    qint64 Offset() const { return Consumed; }
    qint64 Remaining() const { return Size - Consumed; }

    // Fills dst with the next n bytes; false when the file ends early or a
    // read fails (Error then says why).
    bool Read(void* dst, std::size_t n)
    {
        char* out = static_cast<char*>(dst);
        while (n > 0) {
            if (Pos == End) {
                if (n >= Buffer.size() && File) {  // large block: straight into place
                    if (!ReadFile(out, n))
                        return false;
                    Consumed += qint64(n);
                    return true;
                }
                if (!Refill())
                    return false;
            }
            const std::size_t k = std::min(n, End - Pos);
            std::memcpy(out, Buffer.data() + Pos, k);
            Pos += k;
            Consumed += qint64(k);
            out += k;
            n -= k;
        }
        return true;
    }

    // Whether anything follows the bytes consumed (beyond the known size too).
    bool AtEnd()
    {
        if (Pos != End || Remaining() > 0)
            return false;
        if (!File)
            return true;
        char c;
        return File->read(&c, 1) == 0;
    }

    std::string Error;

private:
    bool ReadFile(char* dst, std::size_t n)
    {
        while (n > 0) {
            const qint64 got = File->read(dst, qint64(n));
            if (got < 0) {
                Error = "ошибка чтения (" + File->errorString().toStdString() + ")";
                return false;
            }
            if (got == 0) {
                Error = "файл кончился раньше, чем ожидалось (позиция " + Num(Consumed) +
                        "); возможно, его изменили во время чтения";
                return false;
            }
            dst += got;
            n -= std::size_t(got);
        }
        return true;
    }

    bool Refill()
    {
        Pos = End = 0;
        if (!File) {
            Error = "файл кончился раньше, чем ожидалось (позиция " + Num(Consumed) + ")";
            return false;
        }
        const qint64 want = std::min<qint64>(qint64(Buffer.size()), std::max<qint64>(Remaining(), 1));
        const qint64 got = File->read(Buffer.data(), want);
        if (got < 0) {
            Error = "ошибка чтения (" + File->errorString().toStdString() + ")";
            return false;
        }
        if (got == 0) {
            Error = "файл кончился раньше, чем ожидалось (позиция " + Num(Consumed) +
                    "); возможно, его изменили во время чтения";
            return false;
        }
        End = std::size_t(got);
        return true;
    }

    QFile* File = nullptr;
    qint64 Size = 0;
    qint64 Consumed = 0;
    std::vector<char> Buffer;
    std::size_t Pos = 0;
    std::size_t End = 0;
};

// Copies the library just read and accepted (`source`, rewound) to its
// backup; the sentence for the user when that fails, else empty.
std::string MakeBackup(const std::string& fileName, QFile& source, const TFileStamp& read)
{
    const std::string backupName = BackupFileName(fileName);
    if (backupName == fileName)
        return {};  // "x.bak" would be copied onto itself
    // The library itself under another name: nothing to copy.
    if (const auto there = FileStampOf(backupName, false); there && there->SameFile(read))
        return {};

    TSafeFile out(QtName(backupName));
    out.SetReplaceEntry(true);
    out.SetMode(read.Mode & 0777);
    // The access list too: without it the mode's group bits would let the
    // whole group read a copy of a library shared with one user.
    out.TakeAttributesFrom(source);
    if (out.Open() && out.Reserve(read.Size) && source.seek(0) && out.WriteFrom(source) && out.Commit())
        return {};
    // The writer's reason, or else the reader's.
    std::string cause = out.ErrorString().toStdString();
    if (cause.empty())
        cause = source.errorString().toStdString();
    out.Cancel();
    return "Резервная копия " + backupName + " не создана: " + cause + ".";
}

TFileResult NotAFile(const std::string& fileName)
{
    return Failure(TFileError::NotAFile,
                   "Файл " + fileName + " не прочитан: это не обычный файл (папка, канал или устройство).");
}

// Opens a regular file for reading; anything else is refused at once.
TFileResult OpenLibraryFile(const std::string& fileName, QFile& file)
{
    std::string error;
    switch (OpenRegularFile(fileName, file, error)) {
    case TRegularOpen::Opened: return {};
    case TRegularOpen::NotAFile: return NotAFile(fileName);
    case TRegularOpen::Failed: break;
    }
    return Failure(TFileError::CannotOpen, kCannotOpenMessage, error);
}

// Reads strokes and points of one symbol whose record has just been read.
// owedAfter: the least number of bytes the symbols after this one need.
// pointsLeft: the points that may still be read; a stroke with more is
// refused (with pointsLeft set to -1) before they are.
bool ReadStrokes(TByteReader& in, TGisSymbol& symbol, int32_t symbolNo, int64_t owedAfter, const std::string& fileName,
                 TFileResult& failure, int64_t& pointsLeft)
{
    if (symbol.StrokeCount < 0) {
        failure = Refuse(fileName, "он повреждён — у символа № " + Num(symbolNo) + " отрицательное число штрихов (" +
                                       Num(symbol.StrokeCount) + ")");
        return false;
    }
    const int64_t strokesNeed = int64_t(symbol.StrokeCount) * int64_t(kStrokeSize) + owedAfter;
    if (strokesNeed > in.Remaining()) {
        failure = Refuse(fileName, "он обрезан или повреждён — символ № " + Num(symbolNo) + " обещает " +
                                       Count(symbol.StrokeCount, "штрих", "штриха", "штрихов") +
                                       ", а до конца файла осталось " + Bytes(in.Remaining()) + " (нужно не меньше " +
                                       Num(strokesNeed) + ")");
        return false;
    }
    symbol.Strokes.resize(std::size_t(symbol.StrokeCount));
    for (int32_t j = 0; j < symbol.StrokeCount; ++j) {
        TGisStroke& stroke = symbol.Strokes[std::size_t(j)];
        TGisStrokeRecord rec;
        if (!in.Read(&rec, kStrokeSize)) {
            failure = Refuse(fileName, in.Error);
            return false;
        }
        static_cast<TGisStrokeRecord&>(stroke) = rec;
        if (rec.PointCount < 0) {
            failure = Refuse(fileName, "он повреждён — у штриха № " + Num(j + 1) + " символа № " + Num(symbolNo) +
                                           " отрицательное число точек (" + Num(rec.PointCount) + ")");
            return false;
        }
        const int64_t owed = int64_t(symbol.StrokeCount - j - 1) * int64_t(kStrokeSize) + owedAfter;
        const int64_t pointsNeed = int64_t(rec.PointCount) * int64_t(kPointSize) + owed;
        if (pointsNeed > in.Remaining()) {
            failure =
                Refuse(fileName, "он обрезан или повреждён — штрих № " + Num(j + 1) + " символа № " + Num(symbolNo) +
                                     " обещает " + Count(rec.PointCount, "точку", "точки", "точек") +
                                     ", а до конца файла осталось " + Bytes(in.Remaining()) + " (нужно не меньше " +
                                     Num(pointsNeed) + ")");
            return false;
        }
        if (rec.PointCount > pointsLeft) {
            pointsLeft = -1;
            failure = Refuse(fileName, "символ № " + Num(symbolNo) + " слишком велик для чтения");
            return false;
        }
        pointsLeft -= rec.PointCount;
        stroke.Points.resize(std::size_t(rec.PointCount));
        if (!in.Read(stroke.Points.data(), stroke.Points.size() * kPointSize)) {
            failure = Refuse(fileName, in.Error);
            return false;
        }
    }
    return true;
}

// Reads and checks the header; false with `failure` set when the file is
// refused. `current`: whether it is the current version.
bool ReadHeader(TByteReader& in, TGisSymbolsHeader& header, bool& current, const std::string& fileName,
                TFileResult& failure)
{
    if (in.Remaining() < qint64(kHeaderSize)) {
        failure = Refuse(fileName, "он обрезан — длина файла " + Bytes(in.Remaining()) +
                                       ", а один заголовок библиотеки занимает " + Bytes(kHeaderSize));
        return false;
    }
    if (!in.Read(&header, kHeaderSize)) {
        failure = Refuse(fileName, in.Error);
        return false;
    }
    current = std::memcmp(header.Signature, kSignature6, 10) == 0;
    const bool older = std::memcmp(header.Signature, kSignatureS, 10) == 0;
    if (!current && !older) {
        failure = Refuse(fileName, "это не библиотека символов — сигнатура \"" + ShowSignature(header.Signature) +
                                       "\" не GISSYMBOL6 и не GISSYMBOLS");
        return false;
    }
    if (header.Count < 0) {
        failure =
            Refuse(fileName, "он повреждён — в заголовке отрицательное число символов (" + Num(header.Count) + ")");
        return false;
    }
    const int64_t recordSize = current ? int64_t(sizeof(TGisSymbolRecord)) : int64_t(sizeof(TGisSymbolRecordOld));
    if (int64_t(header.Count) * recordSize > in.Remaining()) {
        failure = Refuse(fileName, "он обрезан или повреждён — заголовок обещает " +
                                       Count(header.Count, "символ", "символа", "символов") +
                                       ", а до конца файла осталось " + Bytes(in.Remaining()) + " (нужно не меньше " +
                                       Num(int64_t(header.Count) * recordSize) + ")");
        return false;
    }
    return true;
}

// Reads symbol i of `count` into `symbol`, whatever it held before (its
// arrays' room is reused); false with `failure` set when the file is refused.
// `pointsLeft`: the points it may still read (a bounded read); nullptr for
// no bound.
bool ReadSymbol(TByteReader& in, TGisSymbol& symbol, int32_t i, int32_t count, bool current,
                const std::string& fileName, TFileResult& failure, int64_t* pointsLeft = nullptr)
{
    const int64_t recordSize = current ? int64_t(sizeof(TGisSymbolRecord)) : int64_t(sizeof(TGisSymbolRecordOld));
    if (current) {
        TGisSymbolRecord rec;
        if (!in.Read(&rec, sizeof rec)) {
            failure = Refuse(fileName, in.Error);
            return false;
        }
        static_cast<TGisSymbolRecord&>(symbol) = rec;
        if (symbol.Code == 0 && i > 0)
            symbol.Code = i;
    } else {
        TGisSymbolRecordOld rec;
        if (!in.Read(&rec, sizeof rec)) {
            failure = Refuse(fileName, in.Error);
            return false;
        }
        static_cast<TGisSymbolRecord&>(symbol) = TGisSymbolRecord();
        std::memcpy(symbol.Name, rec.Name, sizeof rec.Name);  // the rest of Name stays zero
        symbol.Kind = rec.Kind;
        symbol.StrokeCount = rec.StrokeCount;
        symbol.Length = rec.Length;
        symbol.Height = rec.Height;
        if (symbol.Code == 0 && i > 0)
            symbol.Code = i;
        if (symbol.Number == 0 && i > 0)
            symbol.Number = i;
    }
    const int64_t owedAfter = int64_t(count - i - 1) * recordSize;
    int64_t unlimited = std::numeric_limits<int64_t>::max();
    return ReadStrokes(in, symbol, i + 1, owedAfter, fileName, failure, pointsLeft ? *pointsLeft : unlimited);
}

// Reads a whole library from `in` into `out`; false with `failure` set when
// the file is refused.
// `limit`: the symbols read at most; the counts of those read are still
// checked against everything the header promises.
// `pointsLeft`: as for ReadSymbol, over all the symbols read.
bool ReadBody(TByteReader& in, TGisSymbols& out, const std::string& fileName, TFileResult& failure,
              int32_t limit = std::numeric_limits<int32_t>::max(), int64_t* pointsLeft = nullptr)
{
    TGisSymbolsHeader header;
    bool current = false;
    if (!ReadHeader(in, header, current, fileName, failure))
        return false;
    static_cast<TGisSymbolsHeader&>(out) = header;
    const int32_t wanted = std::clamp(limit, 0, header.Count);
    out.Count = wanted;
    // The model takes about 1.35 times the file's bytes with short strokes
    // and less with long ones; 4/3 keeps the peak within 1.5 times the model
    // (docs/performance.md). Not for a read bounded in points: it takes
    // only what it is allowed.
    const THeapReserve reserve(wanted == header.Count && !pointsLeft ? std::size_t(in.Remaining()) / 3 * 4 : 0);
    out.Items.resize(std::size_t(wanted));
    const qint64 fileSize = in.Offset() + in.Remaining();
    for (int32_t i = 0; i < wanted; ++i) {
        // A stop drops the half-built library; the caller's stays.
        CheckCancel();
        ReportProgress(in.Offset(), fileSize);
        if (!ReadSymbol(in, out.Items[std::size_t(i)], i, header.Count, current, fileName, failure, pointsLeft))
            return false;
    }
    return true;
}

// The warning for bytes after the last point of a file read (`atEnd`
// false), or empty.
std::string TrailingBytesWarning(bool atEnd, qint64 offset, const TFileResult& result, const std::string& fileName,
                                 bool backedUp)
{
    if (atEnd)
        return {};
    const qint64 extra = std::max<qint64>(result.Stamp ? result.Stamp->Size - offset : 1, 1);
    return "Файл " + fileName + " открыт, но после последнего символа в нём лишние данные (" + Bytes(extra) +
           "): они не будут сохранены" +
           (backedUp ? "; исходный файл остаётся в копии " + BackupFileName(fileName) : std::string()) + ".";
}

// The writer: a big buffer in front of a TSafeFile (a temporary file in the
// target's folder that replaces the target on commit, after a flush to disk).
// A full buffer is handed to a second thread, which writes it while the next
// one is filled: the kernel's copy into the page cache and its block work
// take about as long as the filling.
class TByteWriter {
public:
    explicit TByteWriter(const std::string& fileName, bool mayWriteInPlace = true)
        : File(QtName(fileName)), Filling(new char[kWriteBufferSize]), Writing(new char[kWriteBufferSize])
    {
        // A folder where no temporary file can be made, holding a file that
        // may be written: the file is written over in place, not refused.
        File.SetDirectWriteFallback(mayWriteInPlace);
        Ok = File.Open();
    }

    ~TByteWriter() { Wait(); }

    void Put(const void* data, std::size_t n)
    {
        if (n == 0)
            return;  // an empty array's data() may be null, which memcpy must not get
        if (Filled + n > kWriteBufferSize) {
            Flush();
            if (n >= kWriteBufferSize) {
                Wait();
                if (Ok)
                    Ok = File.Write(static_cast<const char*>(data), qint64(n));
                return;
            }
        }
        std::memcpy(Filling.get() + Filled, data, n);
        Filled += n;
    }

    // Flushes and replaces the target; false when anything failed (the target
    // then stays as it was and the temporary file is removed).
    // With `keep` false the write is given up: the temporary is removed.
    bool Commit(bool keep = true)
    {
        Flush(true);
        if (!Ok || !keep) {
            File.Cancel();
            return false;
        }
        Ok = File.Commit();
        return Ok;
    }

    // Makes sure the disk has room for the whole file before writing.
    bool Reserve(qint64 size)
    {
        Ok = Ok && File.Reserve(size);
        return Ok;
    }

    std::string ErrorText() const { return File.ErrorString().toStdString(); }
    bool WritesInPlace() const { return File.WritesInPlace(); }
    // Whether nothing has failed so far (a write still under way may yet).
    bool Good() const { return Ok; }

private:
    // Hands the filled buffer to the writing thread, after the one before;
    // the last one (all of a small library) is written here.
    void Flush(bool last = false)
    {
        Wait();
        const std::size_t n = Filled;
        Filled = 0;
        if (!Ok || n == 0)
            return;
        if (!last) {
            std::swap(Filling, Writing);
            try {
                Pending = std::async(std::launch::async, [this, n] { return File.Write(Writing.get(), qint64(n)); });
                return;
            } catch (const std::system_error&) {  // no thread to be had: write it here
                std::swap(Filling, Writing);
            }
        }
        Ok = File.Write(Filling.get(), qint64(n));
    }

    // Waits for the buffer being written; only then may File be used here.
    void Wait()
    {
        if (Pending.valid())
            Ok = Pending.get() && Ok;
    }

    TSafeFile File;
    std::unique_ptr<char[]> Filling;  // being filled here
    std::unique_ptr<char[]> Writing;  // being written by the thread
    std::size_t Filled = 0;
    std::future<bool> Pending;
    bool Ok = false;
};

// The bytes of a symbol block in the current version.
qint64 BlockSize(const TGisSymbol& symbol)
{
    qint64 size = qint64(sizeof(TGisSymbolRecord)) + qint64(symbol.Strokes.size() * kStrokeSize);
    for (const TGisStroke& stroke : symbol.Strokes)
        size += qint64(stroke.Points.size() * kPointSize);
    return size;
}

// The bytes from `begin` to `end` into the cache, ahead of their use.
void Prefetch(const void* begin, const void* end)
{
    for (auto* p = static_cast<const char*>(begin); p < static_cast<const char*>(end); p += 64)
        __builtin_prefetch(p);
}

// Symbols taken out of library order (the re-sort) sit at scattered places,
// each with its strokes and points in blocks of their own, so every one
// would wait for memory three times in turn. Symbol i + 3d is asked for
// while the strokes of i + 2d and the points of i + d are, each level read
// only once the one before it has had time to arrive.
void PrefetchAhead(std::size_t i, std::size_t count, const std::function<const TGisSymbol&(std::size_t)>& symbolAt)
{
    constexpr std::size_t kAhead = 6;
    if (i + 3 * kAhead < count) {
        const TGisSymbol& s = symbolAt(i + 3 * kAhead);
        Prefetch(&s, &s + 1);
    }
    if (i + 2 * kAhead < count) {
        const TGisSymbol& s = symbolAt(i + 2 * kAhead);
        Prefetch(s.Strokes.data(), s.Strokes.data() + s.Strokes.size());
    }
    if (i + kAhead < count)
        for (const TGisStroke& k : symbolAt(i + kAhead).Strokes)
            Prefetch(k.Points.data(), k.Points.data() + std::min<std::size_t>(k.Points.size(), 64));
}

// Writes `count` symbols in the current version, `total` bytes in all, the
// i-th given by next(i), called once for each i in turn. A null from next
// stops the write, the target left as it was, and gives `stopped`.
TFileResult WriteSymbolStream(const std::string& fileName, std::size_t count, qint64 total,
                              const std::function<const TGisSymbol*(std::size_t)>& next,
                              const TFileResult& stopped = {}, bool mayWriteInPlace = true)
{
    if (count > std::size_t(INT32_MAX))
        return CannotWrite(fileName, "too many symbols");
    TByteWriter out(fileName, mayWriteInPlace);
    if (!out.Good())
        return CannotWrite(fileName, out.ErrorText());
    if (!out.Reserve(total)) {
        std::string detail = out.ErrorText();
        if (out.WritesInPlace())
            detail += " (в папке нельзя создать временный файл, а для записи на месте нужно " + Bytes(total) + ")";
        return NotSaved(fileName, detail, true);
    }

    TGisSymbolsHeader header;
    std::memcpy(header.Signature, kSignature6, 10);
    header.Count = int32_t(count);
    // A stop discards the temporary and leaves the old file; a file written
    // in place would be left half old, half new, so that write runs to its end.
    std::optional<TNoCancelScope> noStop;
    if (out.WritesInPlace())
        noStop.emplace();
    out.Put(&header, sizeof header);
    for (std::size_t i = 0; i < count && out.Good(); ++i) {
        CheckCancel();
        ReportProgress(qint64(i), qint64(count));
        const TGisSymbol* given = next(i);
        if (!given) {
            out.Commit(false);
            return stopped;  // a stop: `stopped` says why
        }
        const TGisSymbol& symbol = *given;
        if (symbol.Strokes.size() > std::size_t(INT32_MAX))
            return CannotWrite(fileName, "too many strokes");
        TGisSymbolRecord rec = symbol;  // the file form, counts from the array
        rec.StrokeCount = int32_t(symbol.Strokes.size());
        out.Put(&rec, sizeof rec);
        for (const TGisStroke& stroke : symbol.Strokes) {
            if (stroke.Points.size() > std::size_t(INT32_MAX / kPointSize))
                return CannotWrite(fileName, "too many points");
            TGisStrokeRecord srec = stroke;
            srec.PointCount = int32_t(stroke.Points.size());
            out.Put(&srec, sizeof srec);
            out.Put(stroke.Points.data(), stroke.Points.size() * kPointSize);
        }
    }
    if (!out.Commit())
        return NotSaved(fileName, out.ErrorText(), !out.WritesInPlace());
    TFileResult done;
    done.Stamp = FileStampOf(fileName);
    return done;
}

// Writes `count` symbols, the i-th given by symbolAt(i), in the current
// version; `total` is the size of the whole file when the caller knows it.
TFileResult WriteSymbols(const std::string& fileName, std::size_t count,
                         const std::function<const TGisSymbol&(std::size_t)>& symbolAt, qint64 total = -1)
{
    if (total < 0) {
        total = qint64(kHeaderSize);
        for (std::size_t i = 0; i < count; ++i)
            total += BlockSize(symbolAt(i));
    }
    return WriteSymbolStream(fileName, count, total, [&](std::size_t i) {
        PrefetchAhead(i, count, symbolAt);
        return &symbolAt(i);
    });
}

}  // namespace

std::string BackupFileName(const std::string& fileName)
{
#ifdef _WIN32
    const std::size_t slash = fileName.find_last_of("/\\");
#else
    const std::size_t slash = fileName.find_last_of('/');
#endif
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.find('.', nameStart);
    if (dot == std::string::npos)
        return fileName + ".bak";
    return fileName.substr(0, dot) + ".bak";
}

TFileResult ReadLibrary(const std::string& fileName, TGisSymbols& library, bool makeBackup)
{
    QFile file;
    if (TFileResult opened = OpenLibraryFile(fileName, file); !opened.Ok)
        return opened;

    TGisSymbols fresh;
    TFileResult result;
    result.Stamp = FileStampOfHandle(file.handle());
    if (!result.Stamp)
        result.Stamp = FileStampOf(fileName);
    TByteReader in(file, file.size());
    if (!ReadBody(in, fresh, fileName, result))
        return result;
    // The last moment a stop is taken: after it the backup is made.
    CheckCancel();
    // Only a file read and accepted is worth a backup: a damaged one must
    // not replace the good copy of an earlier load.
    const bool atEnd = in.AtEnd();
    bool backedUp = false;
    if (makeBackup && result.Stamp) {
        result.BackupError = MakeBackup(fileName, file, *result.Stamp);
        backedUp = result.BackupError.empty();
    }
    // The format ends after the last point. Bytes after it are read past, as
    // the counts say, and the user is told that a save will not keep them.
    result.Warning = TrailingBytesWarning(atEnd, in.Offset(), result, fileName, backedUp);
    library = std::move(fresh);
    return result;
}

TFileResult ReadLibraryHead(const std::string& fileName, TGisSymbols& library, int32_t symbols, int64_t maxPoints,
                            bool* tooManyPoints)
{
    if (tooManyPoints)
        *tooManyPoints = false;
    QFile file;
    if (TFileResult opened = OpenLibraryFile(fileName, file); !opened.Ok)
        return opened;
    TGisSymbols fresh;
    TFileResult result;
    TByteReader in(file, file.size());
    int64_t pointsLeft = maxPoints;
    if (!ReadBody(in, fresh, fileName, result, symbols, &pointsLeft)) {
        if (tooManyPoints)
            *tooManyPoints = pointsLeft < 0;
        return result;
    }
    library = std::move(fresh);
    return result;
}

TFileResult ReadLibrary(const std::string& fileName, TGisSymbols& library, std::vector<int32_t>& deletedSymbols,
                        bool makeBackup)
{
    TFileResult r = ReadLibrary(fileName, library, makeBackup);
    if (r.Ok)
        deletedSymbols.clear();
    return r;
}

TFileResult WriteLibrary(const std::string& fileName, const TGisSymbols& library, const std::vector<int32_t>& deleted)
{
    std::vector<const TGisSymbol*> kept;
    if (deleted.empty()) {
        kept.reserve(library.Items.size());
        for (const TGisSymbol& s : library.Items)
            kept.push_back(&s);
    } else {
        std::vector<bool> marked(library.Items.size(), false);
        for (int32_t d : deleted)
            if (d >= 0 && std::size_t(d) < marked.size())
                marked[std::size_t(d)] = true;
        for (std::size_t i = 0; i < library.Items.size(); ++i)
            if (!marked[i])
                kept.push_back(&library.Items[i]);
    }
    return WriteSymbols(fileName, kept.size(), [&](std::size_t i) -> const TGisSymbol& { return *kept[i]; });
}

std::vector<int32_t> ResortedOrder(const TGisSymbols& library)
{
    // The keys and the index packed into one number, so that the sort reads
    // 16 contiguous bytes per symbol instead of three fields of scattered
    // 160-byte records, and the index as the last key makes a plain sort
    // stable. Number is never negative here; the other two are biased so
    // that unsigned order is signed order.
    __extension__ typedef unsigned __int128 TKey;
    const auto biased = [](int32_t v) { return TKey(uint32_t(v) ^ 0x80000000u); };
    std::vector<TKey> keys;
    keys.reserve(library.Items.size());
    for (std::size_t i = 0; i < library.Items.size(); ++i) {
        const TGisSymbol& s = library.Items[i];
        if (s.Number >= 0)
            keys.push_back(biased(s.Number) << 96 | biased(s.ScaleFrom) << 64 | biased(s.Code) << 32 | TKey(i));
    }
    // Two halves sorted side by side, then merged: the sort is most of the
    // command's own work, and a second core is usually there.
    const auto middle = keys.begin() + std::ptrdiff_t(keys.size() / 2);
    std::future<void> firstHalf;
    if (keys.size() >= (std::size_t(1) << 16)) {
        try {
            firstHalf = std::async(std::launch::async, [&] { std::sort(keys.begin(), middle); });
        } catch (const std::system_error&) {  // no thread to be had: sorted here below
        }
    }
    if (firstHalf.valid()) {
        std::sort(middle, keys.end());
        firstHalf.get();
        std::inplace_merge(keys.begin(), middle, keys.end());
    } else {
        std::sort(keys.begin(), keys.end());
    }
    std::vector<int32_t> order;
    order.reserve(keys.size());
    for (const TKey k : keys)
        order.push_back(int32_t(uint32_t(k)));
    return order;
}

TGisSymbols ResortedLibrary(const TGisSymbols& library)
{
    const std::vector<int32_t> order = ResortedOrder(library);
    TGisSymbols sorted;
    std::memcpy(sorted.Signature, kSignature6, 10);
    sorted.Items.reserve(order.size());
    for (int32_t i : order)
        AppendSymbol(sorted, library.Items[std::size_t(i)]);  // deep copy
    return sorted;
}

TFileResult ResortLibrary(const std::string& fileName, const TGisSymbols& library)
{
    const std::vector<int32_t> order = ResortedOrder(library);
    // The size does not depend on the order: summed in library order, where
    // the symbols lie one after the other in memory.
    qint64 total = qint64(kHeaderSize);
    for (const TGisSymbol& s : library.Items)
        if (s.Number >= 0)
            total += BlockSize(s);
    return WriteSymbols(
        fileName, order.size(),
        [&](std::size_t i) -> const TGisSymbol& { return library.Items[std::size_t(order[i])]; }, total);
}

TCopyResult CopyLibrary(const std::string& inName, const std::string& outName,
                        const std::function<void(int32_t symbols)>& writing)
{
    TCopyResult copy;
    QFile file;
    if (TFileResult opened = OpenLibraryFile(inName, file); !opened.Ok) {
        copy.Read = opened;
        copy.Done = true;
        return copy;
    }
    copy.Read.Stamp = FileStampOfHandle(file.handle());
    if (!copy.Read.Stamp)
        return copy;  // nothing to tell the two files apart by
    if (const auto there = FileStampOf(outName); there && there->SameFile(*copy.Read.Stamp))
        return copy;  // the second reading would meet the bytes being written

    // First reading: every check of the reader, and the size of the output.
    // One symbol's room is used over and over, so no model is built.
    TGisSymbol scratch;
    TGisSymbolsHeader header;
    bool current = false;
    qint64 total = qint64(kHeaderSize);
    {
        TByteReader in(file, file.size());
        copy.Done = true;
        if (!ReadHeader(in, header, current, inName, copy.Read))
            return copy;
        const qint64 fileSize = in.Offset() + in.Remaining();
        for (int32_t i = 0; i < header.Count; ++i) {
            CheckCancel();
            ReportProgress(in.Offset(), fileSize);
            if (!ReadSymbol(in, scratch, i, header.Count, current, inName, copy.Read))
                return copy;
            total += BlockSize(scratch);
        }
        CheckCancel();
        const bool atEnd = in.AtEnd();
        copy.Read.Warning = TrailingBytesWarning(atEnd, in.Offset(), copy.Read, inName, false);
    }
    copy.Symbols = header.Count;
    if (writing)
        writing(header.Count);

    // Second reading, symbol by symbol into the writer. A file that changed
    // in between is refused, and the target stays as it was.
    if (!file.seek(0)) {
        copy.Done = false;
        return copy;
    }
    TByteReader in(file, file.size());
    TFileResult failure;
    TGisSymbolsHeader again;
    bool againCurrent = false;
    qint64 written = qint64(kHeaderSize);
    const auto changed = [&] {
        failure = Refuse(inName, "он изменился во время чтения");
        return nullptr;
    };
    const bool headerSame =
        ReadHeader(in, again, againCurrent, inName, failure) && std::memcmp(&again, &header, sizeof header) == 0;
    if (!headerSame) {
        if (failure.Ok)
            changed();
        copy.Read = failure;
        return copy;
    }
    TFileResult w = WriteSymbolStream(
        outName, std::size_t(header.Count), total,
        [&](std::size_t i) -> const TGisSymbol* {
            if (!ReadSymbol(in, scratch, int32_t(i), header.Count, current, inName, failure))
                return nullptr;
            written += BlockSize(scratch);
            if (written > total || (i + 1 == std::size_t(header.Count) && written != total))
                return changed();
            return &scratch;
        },
        failure, false);
    if (!failure.Ok) {
        copy.Read = failure;
        return copy;
    }
    if (!w.Ok) {
        // Written the usual way instead, which gives the same message or
        // writes in place where no temporary file can be made.
        copy.Done = false;
        return copy;
    }
    copy.Written = w;
    return copy;
}
