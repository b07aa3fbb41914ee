// glbtool edit: the same edit on many signs at once.
#include "tools/Commands.h"
#include "tools/OptionArgs.h"
#include "tools/ToolFiles.h"

#include "upkeep/AnyLibrary.h"
#include "upkeep/BatchEditText.h"
#include "upkeep/BatchEdits.h"
#include "upkeep/DiffReports.h"
#include "formats/FormatRegistry.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Applies one set of edits to many signs and writes the result as a .glb library. RunEdit gathers
// the edits into a TBatchEdits and the selection into a TSignChoice, reads the library, lets
// ChooseSigns pick the indices and ApplyBatchEdits change the library in memory, then writes it
// and prints a report. The repeatable options must be pulled out before the ordinary option parser
// sees the arguments. Malformed values are thrown as EUsageError, while failures after parsing are
// printed and returned as an exit code.
const char kUsage[] = "[--force] [--codes A-B] [--group G] [--scale F] [--recolour OLD=NEW]... "
                      "[--renumber FROM=TO | --renumber FILE.csv]... [--set-group G] FILE OUT";

const char kHelp[] = "usage: glbtool edit [--force] [--codes A-B] [--group G] [--scale F]\n"
                     "                    [--recolour OLD=NEW]... [--renumber FROM=TO|FILE.csv]...\n"
                     "                    [--set-group G] FILE OUT\n"
                     "\n"
                     "Reads the library FILE (any format glbtool convert reads), edits the chosen\n"
                     "signs and writes the library to OUT (.glb, through the library writer: OUT\n"
                     "is replaced only once it is complete; it may be FILE itself).\n"
                     "\n"
                     "Choosing: --codes A-B (codes A to B, or one code) and/or --group G; every\n"
                     "sign when neither is given, the signs that satisfy both when both are.\n"
                     "\n"
                     "Edits, applied in this order:\n"
                     "  --scale F          points, pen widths, Length and Height (and the stored\n"
                     "                     boxes) times F about each sign's origin, rounded half to\n"
                     "                     even; F may be a fraction A/B, so 1.5 and then 1/1.5\n"
                     "                     give the original back where no rounding was needed\n"
                     "  --recolour OLD=NEW pen and fill colours OLD become NEW (decimal, as glbtool\n"
                     "                     dump writes them, or 0x hexadecimal); repeatable, all at\n"
                     "                     once, so A=B and B=A swap\n"
                     "  --renumber FROM=TO code FROM becomes TO; or a table old_code,new_code as\n"
                     "                     glbtool diff --mapping writes it; repeatable\n"
                     "  --set-group G      the topographic group (-1 or 0..15)\n"
                     "\n"
                     "The report on standard output counts what changed and names every value the\n"
                     "scale had to round. An OUT whose owner may not write it is refused unless\n"
                     "--force is given.\n";

// Limits the printed list only; the total above it counts every rounded value.
constexpr int ShownRoundings = 100;

// The typed forms, refused as a usage error naming the option.
void Check(bool ok, const QString& option, const QString& error)
{
    // The parse helpers below call this with the parser's result and error text. It returns only
    // when parsing succeeded, so they can use the parsed value straight away.
    if (!ok)
        throw EUsageError(QString("%1: %2").arg(option, error).toStdString());
}

// A text that cannot be parsed leaves by exception, so the scale returned has been accepted by
// ParseScaleText.
TScale ParseScale(const QString& text)
{
    TScale scale;
    QString error;
    Check(ParseScaleText(text, scale, error), "--scale", error);
    return scale;
}

TRange ParseCodes(const QString& text)
{
    TRange range;
    QString error;
    Check(ParseCodeRangeText(text, range, error), "--codes", error);
    return range;
}

// Takes every "--name value" of a repeatable option out of `args`.
QStringList TakeAll(QStringList& args, const QString& name)
{
    QStringList values;
    // The index moves on only past words that are kept. After a removal the next word has slid
    // into place i: from "--recolour 1=2 a b" the pair goes and a is now at index 0.
    for (int i = 0; i < args.size();) {
        if (args[i] != name) {
            ++i;
            continue;
        }
        // The option was the last word, so there is no value to take.
        if (i + 1 >= args.size())
            throw EUsageError(QString("option '%1' needs a value").arg(name).toStdString());
        values << args[i + 1];
        args.remove(i, 2);
    }
    return values;
}

// Adds one --renumber value to the map, either a typed pair or a whole CSV table. Values of
// several options end up in the same map.
void AddRenumbering(const QString& value, std::map<int32_t, int32_t>& renumber)
{
    QString error;
    // An equals sign anywhere makes the value a pair, so the path of a table must not contain one.
    if (value.contains('=')) {
        Check(ParsePairsText(value, false, renumber, error), "--renumber", error);
        return;
    }
    QFile file(value);
    if (!file.open(QIODevice::ReadOnly))
        throw EUsageError(QString("--renumber: cannot open %1: %2").arg(value, file.errorString()).toStdString());
    // The table is parsed into a map of its own, so that merging it can notice codes that earlier
    // options have already set.
    std::map<int32_t, int32_t> more;
    Check(ParseRenumberingCsv(file.read(64 << 20), more, error), "--renumber", value + ": " + error);
    for (const auto& [from, to] : more)
        if (!renumber.emplace(from, to).second && renumber[from] != to)
            throw EUsageError(QString("--renumber: code %1 is given two new codes").arg(from).toStdString());
}

// Names the place as exactly as the rounding allows: the sign, then the stroke and the point where
// their indices are not negative.
QString RoundingText(const TGisSymbols& library, const TRounding& r)
{
    QString where = SignText(library, r.SymbolIndex);
    if (r.StrokeIndex >= 0)
        where += QString(", stroke %1").arg(r.StrokeIndex);
    if (r.PointIndex >= 0)
        where += QString(", point %1").arg(r.PointIndex);
    // Twelve significant digits keep the fraction that was lost visible, as in "12.5 -> 12" for a
    // half rounded to even.
    return QString("%1: %2 %3 -> %4").arg(where, r.What, QString::number(r.Exact, 'g', 12)).arg(r.Rounded);
}

// The format other than .glb whose extension `path` has, if any.
const TFileFormat* OtherFormatNamed(const QString& path)
{
    // Only the part after the last dot counts, in lower case, so Signs.V2.XML is looked up as xml.
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const TFileFormat& format : AllFormats())
        if (format.Id != "glb" && format.Extensions.contains(extension))
            return &format;
    return nullptr;
}

// Everything that can be refused from the arguments alone is refused before the library is read,
// and OUT is not written until all edits have succeeded in memory.
int RunEdit(const QStringList& arguments)
{
    // A copy, because TakeForce and TakeAll remove what they find.
    QStringList args = arguments;
    const bool force = TakeForce(args);
    TBatchEdits edits;
    // Repeated options add to one map, which is what lets A=B and B=A be applied together as a
    // swap.
    for (const QString& v : TakeAll(args, "--recolour")) {
        QString error;
        Check(ParsePairsText(v, true, edits.Recolour, error), "--recolour", error);
    }
    for (const QString& v : TakeAll(args, "--renumber"))
        AddRenumbering(v, edits.Renumber);
    // The parser is told only of the options that occur once; --recolour and --renumber have to be
    // gone from args by now.
    const TOptionArgs options(args, {"codes", "group", "scale", "set-group"}, {});
    TSignChoice choice;
    // A filter that was not given is left unset in choice, which is how all signs get chosen when
    // neither is present.
    if (options.Has("codes"))
        choice.Codes = ParseCodes(options.Text("codes"));
    if (options.Has("group"))
        choice.Group = options.Int("group", 0);
    if (options.Has("scale"))
        edits.Scale = ParseScale(options.Text("scale"));
    if (options.Has("set-group")) {
        edits.SetGroup = options.Int("set-group", 0);
        // Both ends are allowed: -1 and 15 pass, -2 and 16 are refused.
        if (*edits.SetGroup < -1 || *edits.SetGroup > 15)
            throw EUsageError("--set-group: a group is -1 or 0..15");
    }
    if (!CheckFileArgs("edit", options.Positional(), 2, kUsage))
        return 1;
    // A selection such as --codes is not an edit by itself, so a run with nothing to change stops
    // before OUT is rewritten.
    if (!edits.Scale && edits.Recolour.empty() && edits.Renumber.empty() && !edits.SetGroup)
        return Fail(QString("edit: no edit given (usage: glbtool edit %1)").arg(kUsage));
    const QString in = options.Positional()[0];
    const QString out = options.Positional()[1];
    // The library writer writes .glb; a name another format claims would
    // get bytes its readers do not expect.
    const TFileFormat* format = OtherFormatNamed(out);
    if (format)
        return Fail(QString("edit: %1 is named as a %2 file; edit writes .glb libraries (glbtool convert carries "
                            "them to other formats)")
                        .arg(out, format->Title));
    if (!MayReplace("edit", out, force))
        return 1;

    TAnyLibrary read = ReadAnyLibrary(in);
    if (!read.Ok)
        return Fail("edit: " + read.Error);
    if (!read.Warning.isEmpty())
        std::fprintf(stderr, "glbtool: edit: %s\n", read.Warning.toUtf8().constData());
    TGisSymbols& library = read.Library;
    // Holds indices into library.Items, chosen before any edit, so --codes and --group match the
    // old codes and groups even when the same run changes them.
    const std::vector<int32_t> chosen = ChooseSigns(library, choice);
    TEditReport report;
    QString error;
    // The edits are made in place on the library just read. If they fail the function returns
    // before WriteLibrary, and OUT keeps its contents.
    if (!ApplyBatchEdits(library, chosen, edits, report, error))
        return Fail("edit: " + error);
    // Written before the report is printed, so the report never describes a library that could not
    // be saved.
    const TFileResult written = WriteLibrary(LocalName(out), library);
    if (!written.Ok)
        return FileFailure("edit", out, written);

    // One phrase for each kind of edit asked for, even if its count is zero, so the user can see
    // that an edit matched nothing.
    QStringList done;
    if (edits.Scale)
        done << QString("%1 scaled").arg(report.Scaled);
    if (!edits.Recolour.empty())
        done << QString("%1 stroke(s) recoloured").arg(report.RecolouredStrokes);
    if (!edits.Renumber.empty())
        done << QString("%1 renumbered").arg(report.Renumbered);
    if (edits.SetGroup)
        done << QString("%1 moved to group %2").arg(report.Regrouped).arg(*edits.SetGroup);
    QString text =
        QString("%1 of %2 sign(s) chosen: %3\n").arg(report.Chosen).arg(library.Items.size()).arg(done.join(", "));
    // Only scaling rounds values, so without --scale this part is left out entirely.
    if (edits.Scale) {
        text += QString("rounding moved %1 value(s)\n").arg(report.RoundedValues);
        for (std::size_t i = 0; i < report.Roundings.size() && i < ShownRoundings; ++i)
            text += "  " + RoundingText(library, report.Roundings[i]) + "\n";
        // The remainder comes from the full count: 130 rounded values end in "... and 30 more"
        // after the 100 lines.
        if (report.RoundedValues > int64_t(ShownRoundings))
            text += QString("  ... and %1 more\n").arg(report.RoundedValues - int64_t(ShownRoundings));
    }
    std::fputs(text.toUtf8().constData(), stdout);
    for (const QString& w : report.Warnings)
        std::fprintf(stderr, "glbtool: edit: %s\n", w.toUtf8().constData());
    return FinishStandardOutput("edit");
}

// Looks at the first file name only. That is FILE, the one that may be in a drawing format;
// RunEdit refuses an OUT with another format's extension.
bool DrawsWith(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        // The one option without a value. Were it treated like the others, the word after it,
        // possibly FILE, would be skipped.
        if (args[i] == "--force")
            continue;
        if (args[i].startsWith("--"))
            ++i;
        else
            return ReadingDraws(args[i]);
    }
    return false;
}

}  // namespace

TCommand EditCommand()
{
    TCommand command{"edit", "scale, recolour, renumber or regroup many signs at once", kHelp, RunEdit, false};
    command.DrawsWith = DrawsWith;
    return command;
}
