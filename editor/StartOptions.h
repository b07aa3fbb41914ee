// Command-line options of the editor. Normally there are none; --open and
// --show let scripts (the screenshots) start on a given library and symbol
// without the open dialog.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct TStartOptions {
    QString OpenFile;                // --open FILE: answer of the first open dialog
    std::optional<int> ShowSymbol;   // --show N: choose the list cell of symbol N
    QString Error;                   // non-empty when the arguments are wrong
};

TStartOptions ParseStartOptions(const QStringList& arguments);
