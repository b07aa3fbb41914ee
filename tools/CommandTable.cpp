/*
 * Gathers the commands into one table by calling a factory function for each, so a new command
 * needs both a declaration and an entry in the list here. The table is built on the first call and
 * shared by later ones.
 */
#include "tools/Commands.h"

// Each command lives in a file of its own (Cmd<Name>.cpp) and registers here.
TCommand DumpCommand();
TCommand BuildCommand();
TCommand ConvertCommand();
TCommand ResortCommand();
TCommand TraceCommand();
TCommand ExportCommand();
TCommand PreviewCommand();
TCommand PrintCommand();
TCommand CatalogueCommand();
TCommand ThumbnailCommand();
TCommand DiffCommand();
TCommand CheckCommand();
TCommand EditCommand();

const std::vector<TCommand>& AllCommands()
{
    static const std::vector<TCommand> commands = {
        DumpCommand(),   BuildCommand(),   ConvertCommand(), ResortCommand(),    TraceCommand(),
        ExportCommand(), PreviewCommand(), PrintCommand(),   CatalogueCommand(), ThumbnailCommand(),
        DiffCommand(),   CheckCommand(),   EditCommand(),
    };
    return commands;
}
