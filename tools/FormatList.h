// The registry's formats as the lines of a help text, so that the help of
// convert and export always lists what the programs really read and write.
#pragma once

#include <QString>

// "Formats:" and one line per format: id, extensions, what it does and what
// it carries. `libraries`: the formats read or written as whole libraries
// (convert); otherwise those that export writes.
QString FormatTable(bool libraries);
