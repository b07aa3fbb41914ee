// glbtool dump: the whole library as JSON on standard output.
#include "tools/Commands.h"
#include "tools/LibraryJson.h"
#include "tools/ToolFiles.h"

#include <cstdio>

namespace {

// Prints a library as JSON on standard output. RunDump reads the whole library into memory first
// and starts printing only after the read has succeeded, so a refused file leaves no half-finished
// JSON behind. WriteLibraryJson does the formatting.
const char kHelp[] = "usage: glbtool dump FILE\n"
                     "\n"
                     "Prints the symbol library FILE (.glb, current \"GISSYMBOL6\" or older\n"
                     "\"GISSYMBOLS\" version) as JSON (UTF-8) on standard output, one symbol a line:\n"
                     "\n"
                     "  {\"signature\": \"GISSYMBOL6\", \"symbols\": [\n"
                     "  {\"name\": \"...\", \"kind\": 1, \"length\": 500, \"height\": 300, \"code\": 5,\n"
                     "   \"number\": 2, \"group\": 3, \"scaleFrom\": 500, \"scaleTo\": 10000,\n"
                     "   \"strokes\": [{\"kind\": 0, \"reserved1\": 0, \"reserved2\": 0, \"brushStyle\": 0,\n"
                     "   \"brushColor\": 16777215, \"penColor\": 0, \"penWidth\": 0, \"minX\": 0,\n"
                     "   \"minY\": 0, \"maxX\": 10, \"maxY\": 10, \"points\": [[0, 0], [10, 10]]}]}\n"
                     "  ]}\n"
                     "\n"
                     "Names are decoded from Windows-1251 up to their first zero byte. The values\n"
                     "are those the editor would load: in an older file every symbol but the first\n"
                     "gets its position as code and number; in either version a code 0 of any\n"
                     "symbol but the first becomes its position. Colours and other 32-bit fields\n"
                     "are signed. No backup copy is written.\n"
                     "\n"
                     "A file that is truncated, damaged or not a symbol library is refused with a\n"
                     "one-line message and exit code 1.\n";

// Each step returns as soon as it fails: the argument check gives 1, a failed read gives what
// FileFailure returns.
int RunDump(const QStringList& args)
{
    if (!CheckFileArgs("dump", args, 1, "FILE"))
        return 1;
    TGisSymbols library;
    const TFileResult r = ReadLibrary(LocalName(args[0]), library, false);
    if (!r.Ok)
        return FileFailure("dump", args[0], r);
    PrintReadWarning("dump", r);
    // Output can fail midway, for example on a full disk. Part of the JSON may then already be
    // out, so a script has to look at the exit code.
    if (!WriteLibraryJson(library, stdout))
        return Fail("dump: cannot write to standard output");
    return 0;
}

}  // namespace

TCommand DumpCommand()
{
    // No DrawsWith is set here, unlike in the commands that accept foreign formats: dump reads
    // through ReadLibrary alone.
    return {"dump", "print a library as JSON", kHelp, RunDump, false};
}
