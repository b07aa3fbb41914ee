#include "Commands.h"

// Each command lives in a file of its own (Cmd<Name>.cpp) and registers here.
const std::vector<TCommand>& AllCommands()
{
    static const std::vector<TCommand> commands = {
    };
    return commands;
}
