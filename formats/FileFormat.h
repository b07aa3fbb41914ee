// One file format the programs read or write: a descriptor that names it and
// points at its reader and writers. Every format lives in a file of its own
// (GlbFormat.cpp, PictureFormats.cpp, ...) and is one row of the registry
// (FormatRegistry.cpp); glbtool's convert and export, their help and error
// texts, the editor's file dialogs and the manual page all read the registry.
#pragma once

#include "formats/LossReport.h"

#include "library/GisMapTypes.h"
#include "render/export/SymbolExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Choices a reader of drawings may take (SVG); the others ignore them.
struct TImportOptions {
    double SizeMm = 0;  // the symbol's larger side; 0: the file's own size
    std::optional<int32_t> Kind;  // TGisSymbol::Kind for every symbol
};

// A whole library read from a file. On failure Error is one line naming the
// problem and Library is empty; nothing was written anywhere.
struct TImportResult {
    bool Ok = false;
    QString Error;
    QString Warning;  // on success: something the user should still see
    TGisSymbols Library;
    TLossReport Losses;  // one entry per symbol of the source
};

// A library (or the chosen symbols of it) written to one file.
struct TExportResult {
    bool Ok = false;
    QString Error;
    TLossReport Losses;  // one entry per symbol written
};

using TFormatReader = std::function<TImportResult(const QString& path, const TImportOptions& options)>;
using TFormatWriter =
    std::function<TExportResult(const QString& path, const TGisSymbols& library, const std::vector<int32_t>& indices)>;
using TSymbolWriter =
    std::function<bool(const TGisSymbol& symbol, const TExportOptions& options, const QString& path, QString* error)>;
// Whether the first bytes of a file are this format's (for files whose
// extension several formats share, such as .xml).
using TFormatSniffer = std::function<bool(const QByteArray& head)>;

struct TFileFormat {
    QString Id;  // the name on the command line ("glb", "omap", "svg", "qgis-style")
    QString Title;  // for dialogs and help ("OpenOrienteering Mapper")
    QStringList Extensions;  // lower case, without the dot; the first is the one written
    QString Carries;  // one line: what the format holds of a library
    TFormatSniffer Sniff;  // empty: the extension alone decides
    TFormatReader Read;  // empty: not read
    TFormatWriter Write;  // empty: a library is not written as one file of it
    TSymbolWriter WriteSymbol;  // empty: not written one symbol per file
    // Whether reading or writing it draws (fonts, images, SVG pictures): a
    // command-line program then needs a GUI application.
    bool Draws = false;

    bool Reads() const { return bool(Read); }
    bool Writes() const { return bool(Write); }
    bool WritesSymbols() const { return bool(WriteSymbol); }
};
