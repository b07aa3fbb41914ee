// glbtool resort: the re-sorted copy of a library.
#include "tools/Commands.h"
#include "tools/ToolFiles.h"

namespace {

// Reads a whole library into memory and writes it back in sorted order. RunResort settles the
// arguments and the right to replace OUT first, then reads IN, and leaves both sorting and writing
// to ResortLibrary. Reading is over before writing starts, which lets IN and OUT be the same file.
const char kHelp[] = "usage: glbtool resort [--force] IN OUT\n"
                     "\n"
                     "Reads the symbol library IN (either version) and writes to OUT, in the current\n"
                     "version, its symbols ordered by number, then scale-from, then code, all\n"
                     "ascending; symbols equal in all three keep their order in IN. Symbols with a\n"
                     "negative number are left out. This is the editor's \"пересортировать\".\n"
                     "No backup copy is written; IN and OUT may be the same file.\n"
                     "\n"
                     "A damaged IN is refused with a one-line message and exit code 1, and OUT is\n"
                     "left as it was; OUT is replaced only once it has been written completely.\n"
                     "An OUT whose owner may not write it is refused unless --force is given.\n";

int RunResort(const QStringList& arguments)
{
    // A copy, because TakeForce takes the option out of the list; it has to run before
    // CheckFileArgs counts the two file names.
    QStringList args = arguments;
    const bool force = TakeForce(args);
    if (!CheckFileArgs("resort", args, 2, "[--force] IN OUT"))
        return 1;
    // Asked before reading, so a refusal costs no time on a large library.
    if (!MayReplace("resort", args[1], force))
        return 1;
    // Kept to the end of the process, as convert keeps its library: freeing a
    // million arrays one by one would cost more than the sort.
    KeptLibrary = new TGisSymbols;
    TGisSymbols& library = *KeptLibrary;
    TFileResult r = ReadLibrary(LocalName(args[0]), library, false);
    if (!r.Ok)
        return FileFailure("resort", args[0], r);
    PrintReadWarning("resort", r);
    r = ResortLibrary(LocalName(args[1]), library);
    if (!r.Ok)
        return FileFailure("resort", args[1], r);
    return 0;
}

}  // namespace

TCommand ResortCommand()
{
    return {"resort", "write the re-sorted copy of a library", kHelp, RunResort, false};
}
