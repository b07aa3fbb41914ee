/*
 * Turns the argument list into start options, reading left to right and returning at the first bad
 * argument with a message in Error.
 */
#include "StartOptions.h"

TStartOptions ParseStartOptions(const QStringList& arguments)
{
    TStartOptions options;
    // Index 0 is the program name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if ((a == "--open" || a == "--show") && i + 1 >= arguments.size()) {
            options.Error = a + " needs a value";
            return options;
        }
        if (a == "--open") {
            // The value is taken as it stands, even one like "--show"; a repeated --open replaces
            // the earlier file.
            options.OpenFile = arguments[++i];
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
