/*
 * Builds the help text by asking each registry entry what it can do and setting the answers in
 * padded columns.
 */
#include "tools/FormatList.h"

#include "formats/FormatRegistry.h"

QString FormatTable(bool libraries)
{
    QString text = libraries ? "Formats (IN: read, OUT: written):\n" : "Formats:\n";
    for (const TFileFormat& format : AllFormats()) {
        QStringList does;
        if (libraries) {
            if (format.Reads())
                does << "IN";
            if (format.Writes())
                does << "OUT";
        } else {
            if (format.Writes())
                does << "one file";
            if (format.WritesSymbols())
                does << "a file per symbol";
        }
        // A format that can do nothing of the kind asked for is left out: one that is only read
        // shows as IN for convert and is absent for export.
        if (does.isEmpty())
            continue;
        QStringList patterns;
        for (const QString& extension : format.Extensions)
            patterns << "." + extension;
        text += QString("  %1 %2 %3\n      %4\n")
                    .arg(format.Id, -11)
                    .arg(patterns.join(' '), -12)
                    .arg(does.join(", "))
                    .arg(format.Carries);
    }
    return text;
}
