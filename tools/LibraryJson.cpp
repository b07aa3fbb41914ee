/*
 * Turns a symbol library into JSON text and back. Writing appends to a string that EmitLibrary
 * hands on in pieces, either to a file or to one long string. Reading goes down from document to
 * symbol to stroke, checking keys, types and ranges, and throws TJsonError at the first problem;
 * the public functions turn that into false. LibraryFromJson parses the whole text and explains a
 * refusal, while LibraryFromJsonPieces cuts out one symbol at a time, passes it through the same
 * SymbolOf and gives no reason. Both fill a fresh library and move it to the caller's at the end,
 * so a refused document leaves that one unchanged.
 */
#include "tools/LibraryJson.h"

#include "library/Cp1251.h"
#include "tools/JsonFields.h"
#include "library/ModelEdits.h"

#include <QJsonArray>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>

// ---------------------------------------------------------------- writing

namespace {

void AppendInt(std::string& out, long long v)
{
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminating
    // zero, so the end comes from r.ptr.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Expects UTF-8: bytes from 0x20 up, apart from the quote and the backslash, go out as they are,
// so letters beyond ASCII are not escaped.
void AppendString(std::string& out, const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        // A plain char may be signed; a UTF-8 byte such as 0xD0 would then be negative, pass the
        // test for control characters and index hex out of its range.
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (b < 0x20) {
                out += "\\u00";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The key is written without escaping, so it must be plain text, as the keys of the field tables
// are.
void AppendField(std::string& out, const char* key, long long v, bool first = false)
{
    if (!first)
        out += ", ";
    out += '"';
    out += key;
    out += "\": ";
    AppendInt(out, v);
}

void AppendSymbol(std::string& out, const TGisSymbol& s)
{
    out += "{\"name\": ";
    // The size goes along because a name of 100 bytes fills the array and leaves no room for a
    // terminating zero.
    AppendString(out, Cp1251ToUtf8(s.Name, sizeof s.Name));
    // The record type is named because it cannot be deduced: the symbol and its field table would
    // give two different types.
    for (const auto& f : SymbolJsonFields())
        AppendField(out, f.Key, FieldValue<TGisSymbolRecord>(s, f));
    out += ", \"strokes\": [";
    bool firstStroke = true;
    for (const TGisStroke& k : s.Strokes) {
        if (!firstStroke)
            out += ", ";
        firstStroke = false;
        out += '{';
        // Declared outside both loops, so that the comma rule runs on from the last stroke field
        // to minX in the second table.
        bool firstField = true;
        for (const auto* table : {&StrokeJsonFields(), &StrokeBoxJsonFields()})
            for (const auto& f : *table) {
                AppendField(out, f.Key, FieldValue<TGisStrokeRecord>(k, f), firstField);
                firstField = false;
            }
        out += ", \"points\": [";
        bool firstPoint = true;
        for (const TPoint& p : k.Points) {
            out += firstPoint ? "[" : ", [";
            firstPoint = false;
            AppendInt(out, p.X);
            out += ", ";
            AppendInt(out, p.Y);
            out += ']';
        }
        out += "]}";
    }
    out += "]}";
}

// Streams the JSON form in pieces to `sink`.
bool EmitLibrary(const TGisSymbols& library, const std::function<bool(const std::string&)>& sink)
{
    std::string out = "{\"signature\": ";
    // strnlen stops at a zero or at the end of the array, because the signature need not have a
    // terminating zero.
    AppendString(out, std::string(library.Signature, strnlen(library.Signature, sizeof library.Signature)));
    out += ", \"symbols\": [";
    bool first = true;
    for (const TGisSymbol& s : library.Items) {
        out += first ? "\n" : ",\n";
        first = false;
        AppendSymbol(out, s);
        // Looked at only between symbols, so a piece is 1 MiB plus at most the rest of the symbol
        // that crossed the mark. Memory use then follows the largest symbol and not the library.
        if (out.size() >= (std::size_t(1) << 20)) {
            if (!sink(out))
                return false;
            out.clear();
        }
    }
    // An empty library ends as "symbols": []}, one with symbols has the closing brackets on a line
    // of their own.
    out += first ? "]}\n" : "\n]}\n";
    return sink(out);
}

}  // namespace

bool WriteLibraryJson(const TGisSymbols& library, std::FILE* out)
{
    const bool ok = EmitLibrary(library, [out](const std::string& piece) {
        return std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    });
    // The flush stands first so that it runs even after a failed write. Buffered bytes may fail
    // only when flushed, so the writes alone do not prove success. The file stays open for the
    // caller.
    return std::fflush(out) == 0 && ok && !std::ferror(out);
}

std::string LibraryToJson(const TGisSymbols& library)
{
    std::string all;
    // This sink accepts every piece, so the result has nothing to tell.
    EmitLibrary(library, [&all](const std::string& piece) {
        all += piece;
        return true;
    });
    return all;
}

// ---------------------------------------------------------------- reading

namespace {

// A refusal of the input, carrying its one-line message.
struct TJsonError {
    std::string Message;
};

// Puts the place before the problem, as in "symbols[3].code: expected an integer, found null".
// Being noreturn, it lets callers go on below a check as if the check had passed.
[[noreturn]] void Refuse(const std::string& where, const std::string& problem)
{
    throw TJsonError{where + ": " + problem};
}

std::string Describe(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a boolean";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    // Covers Undefined, which Qt gives for a key that is not there.
    default: return "nothing";
    }
}

QJsonObject ObjectAt(const QJsonValue& v, const std::string& where)
{
    if (!v.isObject())
        Refuse(where, "expected an object, found " + Describe(v));
    return v.toObject();
}

QJsonArray ArrayAt(const QJsonValue& v, const std::string& where)
{
    if (!v.isArray())
        Refuse(where, "expected an array, found " + Describe(v));
    return v.toArray();
}

// Refuses keys outside `allowed` and missing keys of `required`.
void CheckKeys(const QJsonObject& o, const std::string& where, const std::vector<const char*>& required,
               const std::vector<const char*>& optional = {})
{
    // Unknown keys are looked for before missing ones, so a misspelt required key is reported by
    // the spelling found in the file.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        bool known = false;
        for (const char* k : required)
            known = known || key == QLatin1String(k);
        for (const char* k : optional)
            known = known || key == QLatin1String(k);
        if (!known)
            Refuse(where, "unknown key \"" + key.toStdString() + "\"");
    }
    for (const char* k : required)
        if (!o.contains(QLatin1String(k)))
            Refuse(where, std::string("missing key \"") + k + "\"");
}

long long IntegerAt(const QJsonValue& v, const std::string& where, long long min, long long max)
{
    // JSON numbers arrive as doubles, which hold each 32-bit integer exactly. A number is judged
    // by its value and not its spelling: 3.0 and 3e2 pass as 3 and 300, 2.5 is refused.
    if (!v.isDouble())
        Refuse(where, "expected an integer, found " + Describe(v));
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d))
        Refuse(where, "expected an integer, found " + QString::number(d, 'g', 17).toStdString());
    // Tested while still a double, because converting one that does not fit the integer type is
    // undefined.
    if (d < double(min) || d > double(max))
        Refuse(where, QString::number(d, 'g', 17).toStdString() + " is out of range " + std::to_string(min) + ".." +
                          std::to_string(max));
    return static_cast<long long>(d);
}

uint8_t ByteOf(const QJsonObject& o, const char* key, const std::string& where)
{
    return static_cast<uint8_t>(IntegerAt(o.value(QLatin1String(key)), where + "." + key, 0, 255));
}

int32_t Int32Of(const QJsonObject& o, const char* key, const std::string& where)
{
    return static_cast<int32_t>(IntegerAt(o.value(QLatin1String(key)), where + "." + key, INT32_MIN, INT32_MAX));
}

int32_t ColourOf(const QJsonObject& o, const char* key, const std::string& where)
{
    // Takes both the signed and the unsigned spelling of the same 32 bits: 4294967295 becomes
    // 0xFFFFFFFF and is stored as -1, just as -1 itself is. The writer puts out the signed form.
    const long long v = IntegerAt(o.value(QLatin1String(key)), where + "." + key, INT32_MIN, UINT32_MAX);
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

template <class Record> void ReadFields(const QJsonObject& o, const std::string& where,
                                        const std::vector<TJsonField<Record>>& fields, Record& r)
{
    // The type picks both the range and the member pointer to use; Int and Colour share one
    // pointer and differ only in range. Expects CheckKeys to have run, as an absent key would be
    // refused here as "found nothing".
    for (const TJsonField<Record>& f : fields) {
        switch (f.Type) {
        case TJsonFieldType::Byte: r.*f.Byte = ByteOf(o, f.Key, where); break;
        case TJsonFieldType::Int: r.*f.Int = Int32Of(o, f.Key, where); break;
        case TJsonFieldType::Colour: r.*f.Int = ColourOf(o, f.Key, where); break;
        }
    }
}

// The name as a JSON string, so that a message stays on one line.
std::string Quoted(const QString& text)
{
    std::string out;
    AppendString(out, text.toStdString());
    return out;
}

// The array is taken by reference to keep its size: with a plain pointer, sizeof name would not be
// 100. It is written only after all checks have passed.
void NameOf(const QJsonObject& o, const std::string& where, char (&name)[100])
{
    const QJsonValue v = o.value(QLatin1String("name"));
    const std::string at = where + ".name";
    if (!v.isString())
        Refuse(at, "expected a string, found " + Describe(v));
    const QString text = v.toString();
    // Inside the array such a character would look the same as the zeros that pad a short name.
    if (text.contains(QChar(0)))
        Refuse(at, "a name cannot hold the character U+0000");
    std::size_t unmappable = 0;
    const std::string bytes = Utf8ToCp1251(text.toStdString(), &unmappable);
    if (unmappable > 0)
        Refuse(at,
               Quoted(text) + " holds " + std::to_string(unmappable) + " character(s) that Windows-1251 cannot encode");
    // The limit counts Windows-1251 bytes: 100 Cyrillic letters take 200 bytes in UTF-8 and still
    // fit.
    if (bytes.size() > sizeof name)
        Refuse(at, Quoted(text) + " is " + std::to_string(bytes.size()) +
                       " bytes in Windows-1251; a name holds at most 100");
    std::memset(name, 0, sizeof name);
    std::memcpy(name, bytes.data(), bytes.size());
}

TGisStroke StrokeOf(const QJsonValue& value, const std::string& where)
{
    const QJsonObject o = ObjectAt(value, where);
    // The box keys are optional one by one here; that they come all together or not at all is
    // checked further down, by counting them.
    CheckKeys(o, where, JsonKeys(StrokeJsonFields(), {"points"}), JsonKeys(StrokeBoxJsonFields()));
    TGisStroke k;
    ReadFields<TGisStrokeRecord>(o, where, StrokeJsonFields(), k);

    const QJsonArray points = ArrayAt(o.value(QLatin1String("points")), where + ".points");
    k.Points.reserve(std::size_t(points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const std::string at = where + ".points[" + std::to_string(i) + "]";
        const QJsonValue p = points.at(i);
        if (!p.isArray() || p.toArray().size() != 2)
            Refuse(at, "expected a pair [x, y] of integers");
        const QJsonArray xy = p.toArray();
        AppendPoint(k, {static_cast<int32_t>(IntegerAt(xy.at(0), at + "[0]", INT32_MIN, INT32_MAX)),
                        static_cast<int32_t>(IntegerAt(xy.at(1), at + "[1]", INT32_MIN, INT32_MAX))});
    }

    const int boxKeys = int(o.contains(QLatin1String("minX"))) + int(o.contains(QLatin1String("minY"))) +
                        int(o.contains(QLatin1String("maxX"))) + int(o.contains(QLatin1String("maxY")));
    // The box is settled after the points have been added. One given in the file is taken as it
    // stands and not compared with the points.
    if (boxKeys == 4) {
        ReadFields<TGisStrokeRecord>(o, where, StrokeBoxJsonFields(), k);
    } else if (boxKeys == 0) {
        // Cleared first, so that nothing left from adding the points carries over into the derived
        // box.
        k.MinX = k.MinY = k.MaxX = k.MaxY = 0;
        UpdateStrokeBounds(k);
    } else {
        Refuse(where, "give all four of minX, minY, maxX, maxY or none (then they come from the points)");
    }
    return k;
}

TGisSymbol SymbolOf(const QJsonValue& value, const std::string& where)
{
    const QJsonObject o = ObjectAt(value, where);
    CheckKeys(o, where, JsonKeys(SymbolJsonFields(), {"name", "strokes"}));
    TGisSymbol s;
    NameOf(o, where, s.Name);
    ReadFields<TGisSymbolRecord>(o, where, SymbolJsonFields(), s);
    const QJsonArray strokes = ArrayAt(o.value(QLatin1String("strokes")), where + ".strokes");
    s.Strokes.reserve(std::size_t(strokes.size()));
    // The place grows on the way down, so a bad coordinate is reported as, say,
    // "symbols[2].strokes[0].points[5][1]".
    for (qsizetype i = 0; i < strokes.size(); ++i)
        AppendStroke(s, StrokeOf(strokes.at(i), where + ".strokes[" + std::to_string(i) + "]"));
    return s;
}

// Line and column (from 1) of a byte offset, for parse errors.
std::string Position(const QByteArray& text, qsizetype offset)
{
    long line = 1, column = 1;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            // Continuation bytes of UTF-8 are passed over, so columns count characters. In {"Я"
            // the closing quote is at byte offset 4, and three of the four bytes before it count,
            // which gives column 4.
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool LibraryFromJson(const QByteArray& json, TGisSymbols& library, std::string& error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull()) {
        error =
            "not valid JSON at " + Position(json, parseError.offset) + ": " + parseError.errorString().toStdString();
        return false;
    }
    try {
        if (!doc.isObject())
            Refuse("the document", "expected an object with \"symbols\"");
        const QJsonObject root = doc.object();
        CheckKeys(root, "the document", {"symbols"}, {"signature"});
        if (root.contains(QLatin1String("signature"))) {
            const QJsonValue sig = root.value(QLatin1String("signature"));
            // Either signature is accepted but not kept: the library gets GISSYMBOL6 below
            // whichever was read.
            if (sig != QJsonValue(QLatin1String("GISSYMBOL6")) && sig != QJsonValue(QLatin1String("GISSYMBOLS")))
                Refuse("signature",
                       "expected \"GISSYMBOL6\" or \"GISSYMBOLS\" (the file is always written as GISSYMBOL6)");
        }
        const QJsonArray symbols = ArrayAt(root.value(QLatin1String("symbols")), "symbols");
        TGisSymbols fresh;
        std::memcpy(fresh.Signature, "GISSYMBOL6", 10);
        fresh.Items.reserve(std::size_t(symbols.size()));
        // The first argument selects the overload that adds to a library, not the writer's
        // AppendSymbol above.
        for (qsizetype i = 0; i < symbols.size(); ++i)
            AppendSymbol(fresh, SymbolOf(symbols.at(i), "symbols[" + std::to_string(i) + "]"));
        library = std::move(fresh);
        return true;
    } catch (const TJsonError& e) {
        error = e.Message;
        return false;
    }
}

// ---------------------------------------------------------------- reading in pieces

namespace {

// The document read a piece at a time, for a library far larger than the
// memory a whole parsed document takes (about twenty times its text). Each
// symbol's text is cut out by its brackets and parsed on its own by Qt's
// parser, then checked as above. Anything this reader is not sure of takes
// the whole-document path instead, so results and messages stay that path's.
class TJsonPieces {
public:
    explicit TJsonPieces(QIODevice& in) : In(in) {}

    bool Read(TGisSymbols& library)
    {
        // Each step returns false as soon as the text is not what is expected, even where the
        // whole-document reader would accept it, such as a root key written with escapes.
        if (!Skip() || !Take('{') || !Skip())
            return false;
        bool haveSymbols = false;
        bool haveSignature = false;
        TGisSymbols fresh;
        std::memcpy(fresh.Signature, "GISSYMBOL6", 10);
        if (!At('}')) {
            for (;;) {
                std::string key;
                if (!Key(key) || !Skip() || !Take(':') || !Skip())
                    return false;
                if (key == "symbols" && !haveSymbols) {
                    haveSymbols = true;
                    if (!Symbols(fresh))
                        return false;
                } else if (key == "signature" && !haveSignature) {
                    haveSignature = true;
                    if (!Signature())
                        return false;
                } else {
                    return false;  // unknown or repeated: refused, or taken as Qt takes it
                }
                if (!Skip())
                    return false;
                if (At('}'))
                    break;
                // After a comma the loop goes back to Key, which insists on a quote, so a trailing
                // comma as in {"symbols": [],} is not accepted.
                if (!Take(',') || !Skip())
                    return false;
            }
        }
        ++Pos;
        // Skip has to run before Failed is looked at: a read error looks like the end of the input
        // to Skip, and only Failed tells the two apart.
        if (!haveSymbols || Skip() || Failed)
            return false;  // text after the document, or a failed read
        library = std::move(fresh);
        return true;
    }

private:
    // Makes the byte at Pos available; false at the end or on a read error.
    bool Have()
    {
        while (Pos >= Buf.size()) {
            if (Eof)
                return false;
            // The byte before Start is kept too: the delimiter before a value
            // is where ParseValue puts its opening bracket.
            if (Start > 1 && Start - 1 >= Buf.size() / 2) {
                Buf.erase(0, Start - 1);
                Pos -= Start - 1;
                Start = 1;
            }
            const std::size_t old = Buf.size();
            Buf.resize(old + kPiece);
            const qint64 n = In.read(Buf.data() + old, qint64(kPiece));
            // Shrinks the buffer to what really arrived; an error returns -1, which counts as
            // nothing read.
            Buf.resize(old + std::size_t(std::max<qint64>(n, 0)));
            if (n <= 0) {
                Eof = true;
                Failed = n < 0;
            }
        }
        return true;
    }

    bool At(char c) { return Have() && Buf[Pos] == c; }

    bool Take(char c)
    {
        if (!At(c))
            return false;
        ++Pos;
        // Marks everything up to the taken character as no longer needed, except that Have still
        // keeps the one byte before Start.
        Start = Pos;
        return true;
    }

    // Skips the whitespace JSON allows; whether something follows.
    bool Skip()
    {
        while (Have()) {
            const char c = Buf[Pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return true;
            ++Pos;
        }
        Start = Pos;
        return false;
    }

    // A key without escapes (the only keys of the root are plain ASCII).
    bool Key(std::string& key)
    {
        if (!Take('"'))
            return false;
        while (Have() && Buf[Pos] != '"') {
            // The length test keeps a stray quote from gathering endless text; "signature", the
            // longer of the two known keys, has 9 characters.
            if (Buf[Pos] == '\\' || static_cast<unsigned char>(Buf[Pos]) < 0x20 || key.size() > 16)
                return false;
            key += Buf[Pos++];
        }
        return Take('"');
    }

    // Moves Pos to the ',' or ']' or '}' that ends the value starting at
    // Pos, outside strings and brackets; false at the end of the input.
    bool SkipValue()
    {
        // Both kinds of bracket share one counter, and a mismatched pair is left for Qt's parser
        // to refuse. With [1,2], the first comma is met at depth 1 and passed, ] brings the depth
        // back to 0, and Pos stops on the last comma.
        int depth = 0;
        bool inString = false;
        while (Have()) {
            const char c = Buf[Pos];
            if (inString) {
                if (c == '\\') {
                    ++Pos;
                    if (!Have())
                        return false;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']' || c == ',') {
                if (depth == 0)
                    return true;
                if (c != ',')
                    --depth;
            }
            ++Pos;
        }
        return false;
    }

    // The value from `from` (one past its opening delimiter) to Pos, parsed
    // by Qt as the one element of an array: the delimiters before and after
    // it become that array's brackets for the moment.
    bool ParseValue(std::size_t from, QJsonValue& value)
    {
        // The byte before may also be whitespace that was skipped after the delimiter; it is put
        // back just the same.
        const char before = Buf[from - 1];
        const char after = Buf[Pos];
        Buf[from - 1] = '[';
        Buf[Pos] = ']';
        QJsonParseError error;
        // fromRawData wraps the bytes without copying them. With from 5 and Pos 8 the value is
        // bytes 5 to 7 and the array bytes 4 to 8, so 8 - 5 + 2 = 5 bytes.
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(Buf.data() + from - 1, qsizetype(Pos - from + 2)), &error);
        // Put back before any return, because the caller reads the byte at Pos to learn which
        // delimiter ended the value.
        Buf[from - 1] = before;
        Buf[Pos] = after;
        // The size test catches an absent value: after the comma in [1,] the text to parse is [],
        // which is valid but holds no element.
        if (doc.isNull() || !doc.isArray() || doc.array().size() != 1)
            return false;
        value = doc.array().at(0);
        return true;
    }

    // Only checks the value; Read has already set the signature of the new library.
    bool Signature()
    {
        Start = Pos - 1;  // the ':' before the value is kept for ParseValue
        QJsonValue sig;
        // (Reading on may move the bytes: the value starts after Start.)
        if (!SkipValue() || !ParseValue(Start + 1, sig))
            return false;
        Start = Pos;
        return sig == QJsonValue(QLatin1String("GISSYMBOL6")) || sig == QJsonValue(QLatin1String("GISSYMBOLS"));
    }

    bool Symbols(TGisSymbols& fresh)
    {
        if (!Take('[') || !Skip())
            return false;
        if (At(']')) {
            ++Pos;
            Start = Pos;
            return true;
        }
        for (std::size_t i = 0;; ++i) {
            Start = Pos - 1;  // the '[' or ',' before the element
            QJsonValue symbol;
            // SkipValue also stops at a closing brace, which cannot end an element of this array.
            if (!SkipValue() || Buf[Pos] == '}' || !ParseValue(Start + 1, symbol))
                return false;
            try {
                AppendSymbol(fresh, SymbolOf(symbol, "symbols[" + std::to_string(i) + "]"));
            } catch (const TJsonError&) {
                // The message is dropped: the caller learns only that this reader gave up.
                return false;
            }
            const bool last = Buf[Pos] == ']';
            ++Pos;
            // Gives up the text of the finished symbol, so that Have may drop it at a later read.
            Start = Pos;
            if (last)
                return true;
        }
    }

    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    // Neither owned nor closed here; the device must outlive the reader.
    QIODevice& In;
    std::string Buf;
    std::size_t Pos = 0;  // the next byte to look at
    std::size_t Start = 0;  // the first byte still needed
    bool Eof = false;
    bool Failed = false;
};

}  // namespace

bool LibraryFromJsonPieces(QIODevice& in, TGisSymbols& library)
{
    // Have takes a read of 0 bytes as the end, but on a sequential device that may only mean that
    // no data has arrived yet.
    if (in.isSequential())
        return false;
    TJsonPieces pieces(in);
    // On false the device may stand anywhere in the text, so reading the document again means
    // going back to its start first.
    return pieces.Read(library);
}
