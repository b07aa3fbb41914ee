// The commands of glbtool. Each takes its own arguments (after the command
// name) and returns the process exit code; failures print one line on stderr
// and leave no output file behind.
#pragma once

#include <QStringList>

#include <functional>

struct TCommand {
    const char* Name;
    const char* Summary;  // one line for `glbtool --help`
    const char* Help;  // the whole text of `glbtool CMD --help`
    std::function<int(const QStringList& args)> Run;
    // Whether the command draws (fonts, images, PDF): it then runs in a GUI
    // application; the others start faster without one.
    bool Draws = true;
    // For a command that draws only with some arguments (convert to a
    // format that draws): asked instead of Draws when set.
    bool (*DrawsWith)(const QStringList& args) = nullptr;
};

// All commands, in the order `glbtool --help` lists them.
const std::vector<TCommand>& AllCommands();

// Prints "glbtool: <message>" on stderr and returns the failure exit code.
int Fail(const QString& message);
