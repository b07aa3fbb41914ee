// Command-line options of the editor. Normally there are none; a file manager
// passes the library to open as a plain argument, and --open and --show let
// scripts (the screenshots) start on a given library and symbol without the
// open dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct TStartOptions {
    QString OpenFile;  // FILE or --open FILE: answer of the first open dialog
    std::optional<int> ShowSymbol;  // --show N: choose the list cell of symbol N
    bool ShowVersion = false;  // --version: print the version and stop
    bool ShowHelp = false;  // --help: print the usage and stop
    QString Error;  // non-empty when the arguments are wrong
};

TStartOptions ParseStartOptions(const QStringList& arguments);

// The usage line of --help and of a wrong command line.
extern const char* const kStartUsage;
