// glbtool check: the problems of a library, sign by sign.
#include "tools/Commands.h"
#include "tools/OptionArgs.h"
#include "tools/ToolFiles.h"

#include "upkeep/AnyLibrary.h"
#include "upkeep/CheckRules.h"
#include "upkeep/DiffReports.h"
#include "upkeep/LibraryChecks.h"
#include "platform/OutputFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <set>

namespace {

// Checks one library against the print rules and reports each problem as a line of text and, on
// request, as JSON. RunCheck parses the options, loads the optional rules file, reads the library
// in any known format and hands both to CheckLibrary. The list that comes back feeds the JSON file
// first and the printed lines second. The exit code is part of the result: it keeps a library with
// problems apart from a run that could not be completed.
constexpr int Problems = 1;
// Also returned when the JSON file or standard output cannot be written, not just for bad
// arguments or unreadable input.
constexpr int Trouble = 2;

// RunCheck repeats the usage line in its message about the number of files, so a new option has to
// be added in both places.
const char kHelp[] = "usage: glbtool check [--rules RULES.json] [--json FILE] LIBRARY\n"
                     "\n"
                     "Checks the symbol library LIBRARY (any format glbtool convert reads) and\n"
                     "prints one line per problem: the sign, the stroke and a sentence, with the\n"
                     "rule's id in brackets. The rules:\n"
                     "\n"
                     "  duplicate-code, duplicate-name   a code or name that an earlier sign has\n"
                     "  no-strokes                       a sign that draws nothing\n"
                     "  unknown-kind, degenerate         a stroke kind no renderer knows; an oval\n"
                     "                                   or rectangle without two points, a polygon\n"
                     "                                   with fewer than three, zero area or\n"
                     "                                   length, repeated points\n"
                     "  outside-frame                    a stroke outside Length x Height\n"
                     "  thin-pen, small-dot, narrow-gap  a pen, an oval dot or the gap between\n"
                     "                                   parallel lines below the minimum\n"
                     "  white-on-nothing                 a white stroke over nothing drawn before\n"
                     "  scale-range                      an empty or inverted scale range\n"
                     "  line-no-length, area-no-height   a line sign without Length, an area sign\n"
                     "                                   whose pattern has no Height\n"
                     "  stale-box                        a stored stroke box that is not its points'\n"
                     "\n"
                     "The minimums are millimetres on the map (the sign's real size): by default\n"
                     "a line of 0.1, a gap of 0.2 and a dot of 0.3. --rules reads them from a\n"
                     "JSON file, per group, code range and scale range:\n"
                     "\n"
                     "  {\"defaults\": {\"lineWidth\": 0.1, \"gap\": 0.2, \"dot\": 0.3},\n"
                     "   \"rules\": [{\"group\": 7, \"lineWidth\": 0.08},\n"
                     "             {\"codes\": \"3000-3999\", \"gap\": 0.25},\n"
                     "             {\"scales\": \"1-5000\", \"dot\": 0.4}]}\n"
                     "\n"
                     "Of the entries that apply to a sign, the last to set a minimum gives it.\n"
                     "--json writes the problems as JSON to FILE.\n"
                     "\n"
                     "Exit code 0 when there is no problem, 1 when there are, 2 on error.\n";

// Prints the message through Fail but drops Fail's own result and returns 2, because 1 means here
// that the check ran and found problems.
int Trouble2(const QString& message)
{
    Fail("check: " + message);
    return Trouble;
}

// Builds the JSON from the same list that is printed. Each SymbolIndex must be a valid position in
// library.Items, as it is used unchecked to look up the code; StrokeIndex is written as it stands,
// negative when the problem belongs to the whole sign. The "signs" value is the size of the
// library, not the number of signs with problems.
QByteArray ProblemsJson(const QString& file, const TGisSymbols& library, const std::vector<TProblem>& problems)
{
    QJsonArray list;
    for (const TProblem& p : problems) {
        const TGisSymbol& s = library.Items[size_t(p.SymbolIndex)];
        list.append(QJsonObject{
            {"sign", p.SymbolIndex}, {"code", s.Code}, {"stroke", p.StrokeIndex}, {"rule", p.Rule}, {"text", p.Text}});
    }
    return QJsonDocument(QJsonObject{{"file", file}, {"signs", int(library.Items.size())}, {"problems", list}})
        .toJson(QJsonDocument::Indented);
}

// Runs in a fixed order: arguments, rules, library, check, JSON, text. Each failure returns 2 at
// once, so a bad rules file is reported before the library is read.
int RunCheck(const QStringList& args)
{
    QString rulesPath, json;
    QStringList files;
    // Usage errors are caught here so that they end in exit code 2 like the other failures of this
    // command.
    try {
        const TOptionArgs options(args, {"rules", "json"}, {});
        rulesPath = options.Text("rules");
        json = options.Text("json");
        files = options.Positional();
    } catch (const EUsageError& e) {
        return Trouble2(QString::fromUtf8(e.what()));
    }
    if (files.size() != 1)
        return Trouble2(
            QString("expects 1 file, got %1 (usage: glbtool check [--rules RULES.json] [--json FILE] LIBRARY)")
                .arg(files.size()));
    // Without --rules the default-built rules go to CheckLibrary unchanged.
    TCheckRules rules;
    if (!rulesPath.isEmpty()) {
        QFile file(rulesPath);
        if (!file.open(QIODevice::ReadOnly))
            return Trouble2(QString("cannot open %1: %2").arg(rulesPath, file.errorString()));
        // A rules table is a page of text; anything far larger is not one.
        if (file.size() > (16 << 20))
            return Trouble2(QString("%1: too large for a rules file").arg(rulesPath));
        QString error;
        if (!ParseCheckRules(file.readAll(), rules, error))
            return Trouble2(QString("%1: %2").arg(rulesPath, error));
    }
    TAnyLibrary read = ReadAnyLibrary(files[0]);
    if (!read.Ok)
        return Trouble2(read.Error);
    // Warnings go to standard error, which leaves standard output to the problem lines and the
    // closing count.
    if (!read.Warning.isEmpty())
        std::fprintf(stderr, "glbtool: check: %s\n", read.Warning.toUtf8().constData());

    const std::vector<TProblem> problems = CheckLibrary(read.Library, rules);
    // The JSON is written before any line is printed, so when it fails standard output stays empty
    // and the exit code is 2.
    if (!json.isEmpty()) {
        const TOutputResult r = WriteOutputBytes(json, ProblemsJson(files[0], read.Library, problems));
        if (!r.Ok)
            return Trouble2(OutputFailureText(json, r));
    }
    // A set, so that a sign with several problems counts once: two problems in sign 4 and one in
    // sign 9 end as "3 problem(s) in 2 of ..." signs.
    std::set<int32_t> signs;
    for (const TProblem& p : problems) {
        signs.insert(p.SymbolIndex);
        QString line = files[0] + ": " + SignText(read.Library, p.SymbolIndex);
        // Stroke 0 is a real stroke, so only a negative index leaves this part out.
        if (p.StrokeIndex >= 0)
            line += QString(", stroke %1").arg(p.StrokeIndex);
        line += ": " + p.Text + " [" + p.Rule + "]\n";
        std::fputs(line.toUtf8().constData(), stdout);
    }
    std::printf("%zu problem(s) in %zu of %zu sign(s)\n", problems.size(), signs.size(), read.Library.Items.size());
    // Comes before the verdict: a list that could not be printed in full must not end in 0 or 1.
    if (FinishStandardOutput("check") != 0)
        return Trouble;
    return problems.empty() ? 0 : Problems;
}

// Works on the raw arguments, without the option parser, and reports whether reading one of the
// named files draws.
bool DrawsWith(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        // Both options of this command take a value, so the word after one is skipped: in "--rules
        // r.json a.glb" only a.glb is looked at. An option without a value would need its own case
        // here.
        if (args[i].startsWith("--"))
            ++i;
        else if (ReadingDraws(args[i]))
            return true;
    }
    return false;
}

}  // namespace

TCommand CheckCommand()
{
    TCommand command{"check", "list the problems of a library (duplicates, degenerate strokes, print minimums)", kHelp,
                     RunCheck, false};
    command.DrawsWith = DrawsWith;
    return command;
}
