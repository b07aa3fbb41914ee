// The registry of file formats: the one list that says which files the
// programs read and write. See FileFormat.h for a row and docs/extending.md
// for adding one.
#pragma once

#include "formats/FileFormat.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Every format, in the order help texts and dialogs list them.
const std::vector<TFileFormat>& AllFormats();

// The format called `id` (any case); nullptr when there is none.
const TFileFormat* FormatById(const QString& id);

// The format a file is, by its extension and, where several formats share
// the extension, by its first bytes (read from `path` when it exists);
// nullptr when none claims it. `forWriting` picks only formats that write a
// library as one file, otherwise only formats that read.
const TFileFormat* FormatForFile(const QString& path, bool forWriting);

// As FormatForFile, but a name that no format claims is a library (.glb),
// as it always was: backups, names without an extension.
const TFileFormat& FormatOrLibrary(const QString& path, bool forWriting);

// The ids of the formats that `keep` chooses, as a sentence: "svg, png, wmf,
// pdf or qgis-style".
QString FormatIdList(const std::function<bool(const TFileFormat&)>& keep);

// "*.omap *.xmap", the name patterns of one format for a file dialog.
QString FormatPatterns(const TFileFormat& format);

// A file dialog's filter for opening: all the readable formats first, then
// each; with `foreignOnly`, those of other programs alone (imports).
QString OpenDialogFilter(bool foreignOnly = false);
