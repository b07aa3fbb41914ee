/*
 * Parses the arguments in one pass from left to right, skipping the program name at index 0. The
 * first mistake fills Error and ends the pass, so options read before it stay set and later ones
 * are not looked at; a caller has to test Error first.
 */
#include "editor/editing/StartOptions.h"

const char* const kStartUsage = "usage: glyphsmith [--open] [FILE] [--show N] [--version] [--help]";

TStartOptions ParseStartOptions(const QStringList& arguments)
{
    TStartOptions options;
    bool optionsEnded = false;  // after "--" every argument is a file name
    // Shared by plain arguments and --open, so that a second file is refused whichever way either
    // was given.
    auto takeFile = [&options](const QString& file) {
        if (!options.OpenFile.isEmpty()) {
            options.Error = "only one library can be opened (" + options.OpenFile + ", " + file + ")";
            return false;
        }
        options.OpenFile = file;
        return true;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A lone "-" counts as a file name.
        if (optionsEnded || !a.startsWith('-') || a == "-") {
            if (!takeFile(a))
                return options;
            continue;
        }
        // Checked ahead of the branches that read arguments[++i], which then stay in range. The
        // next argument is taken as it stands: "--open --help" opens a file named "--help".
        if ((a == "--open" || a == "--show") && i + 1 >= arguments.size()) {
            options.Error = a + " needs a value";
            return options;
        }
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "--version") {
            options.ShowVersion = true;
        } else if (a == "--help" || a == "-h") {
            options.ShowHelp = true;
        } else if (a == "--open") {
            if (!takeFile(arguments[++i]))
                return options;
        } else if (a == "--show") {
            bool ok = false;
            const int n = arguments[++i].toInt(&ok);
            if (!ok || n < 0) {
                options.Error = "--show needs a symbol number";
                return options;
            }
            options.ShowSymbol = n;
        } else {
            options.Error = "unknown option " + a;
            return options;
        }
    }
    return options;
}
