// A library read from any file the programs read: a .glb file (or a name no
// format claims) by the library reader, anything else by its format's reader.
#pragma once

#include "library/GisMapTypes.h"

#include <QString>

struct TAnyLibrary {
    bool Ok = false;
    QString Error;  // one line naming the file and the problem
    QString Warning;  // on success: something the user should still see
    TGisSymbols Library;
};

TAnyLibrary ReadAnyLibrary(const QString& path);

// Whether reading `path` draws (a format whose reader needs a GUI
// application, such as pictures).
bool ReadingDraws(const QString& path);
