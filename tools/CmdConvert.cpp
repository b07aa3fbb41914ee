// glbtool convert: a library of either version rewritten in the current one.
#include "Commands.h"
#include "TerminalProgress.h"
#include "ToolFiles.h"

// The library read, kept to the end of the process: freeing a million point
// arrays one by one takes a good part of the time of reading them, and the
// process ends right after the write anyway. Reachable through this pointer,
// so leak checkers do not count it; outside the anonymous namespace, so the
// compiler cannot drop the pointer as never read.
TGisSymbols* KeptLibrary = nullptr;

namespace {

const char kHelp[] = "usage: glbtool convert [--force] IN OUT\n"
                     "\n"
                     "Reads the symbol library IN (current \"GISSYMBOL6\" or older \"GISSYMBOLS\"\n"
                     "version) as the editor loads it and writes it to OUT in the current version,\n"
                     "as the editor saves it. From an older file every symbol but the first gets\n"
                     "its position as code and number, names keep their 50 bytes. No backup copy\n"
                     "is written. IN and OUT may be the same file.\n"
                     "\n"
                     "A damaged IN is refused with a one-line message and exit code 1, and OUT is\n"
                     "left as it was; OUT is replaced only once it has been written completely.\n"
                     "An OUT whose owner may not write it is refused unless --force is given.\n";

int RunConvert(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool force = TakeForce(args);
    if (!CheckFileArgs("convert", args, 2, "[--force] IN OUT"))
        return 1;
    if (!MayReplace("convert", args[1], force))
        return 1;
    KeptLibrary = new TGisSymbols;
    TGisSymbols& library = *KeptLibrary;
    TTerminalProgress progress("convert");
    progress.Stage("reading " + args[0]);
    TFileResult r = ReadLibrary(LocalName(args[0]), library, false);
    progress.Hide();
    if (!r.Ok)
        return FileFailure("convert", args[0], r);
    PrintReadWarning("convert", r);
    progress.Stage(QString("writing %1 symbols to %2").arg(library.Items.size()).arg(args[1]));
    r = WriteLibrary(LocalName(args[1]), library);
    progress.Hide();
    if (!r.Ok)
        return FileFailure("convert", args[1], r);
    return 0;
}

}  // namespace

TCommand ConvertCommand()
{
    return {"convert", "rewrite a library in the current version", kHelp, RunConvert, false};
}
