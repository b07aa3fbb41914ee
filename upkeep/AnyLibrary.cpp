/*
 * Reads a library file of whichever format the path selects into one result type. FormatOrLibrary
 * picks the format; "glb" goes to ReadLibrary, the others to their own Read, and both outcomes end
 * up in the same Ok, Error, Warning and Library fields.
 */
#include "upkeep/AnyLibrary.h"

#include "formats/FormatRegistry.h"
#include "formats/GlbFormat.h"
#include "library/LibraryFile.h"

#include <QFile>
#include <QFileInfo>

TAnyLibrary ReadAnyLibrary(const QString& path)
{
    TAnyLibrary result;
    const TFileFormat& format = FormatOrLibrary(path, false);
    if (format.Id == "glb") {
        // The library reader itself, so that its checks and sentences are the
        // ones every other command gives.
        const TFileResult r = ReadLibrary(QFile::encodeName(path).toStdString(), result.Library, false);
        if (!r.Ok) {
            result.Error = FileResultText(path, r);
            return result;
        }
        result.Warning = QString::fromStdString(r.Warning);
        result.Ok = true;
        return result;
    }
    // Checked before the format's reader is called, so a missing file gets this one sentence
    // whichever format its name selects.
    if (!QFileInfo::exists(path)) {
        result.Error = QString("cannot open %1: no such file").arg(path);
        return result;
    }
    TImportResult read = format.Read(path, TImportOptions{});
    if (!read.Ok) {
        result.Error = read.Error;
        return result;
    }
    result.Ok = true;
    result.Warning = read.Warning;
    result.Library = std::move(read.Library);
    return result;
}

bool ReadingDraws(const QString& path)
{
    return FormatOrLibrary(path, false).Draws;
}
