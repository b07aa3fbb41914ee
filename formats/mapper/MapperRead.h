// Reading a Mapper file (.omap, .xmap) into a library and its loss report.
#pragma once

#include "formats/FileFormat.h"

#include <QByteArray>

// The whole file; on failure Error names the file and the problem, and the
// library is empty.
TImportResult ReadMapperFile(const QString& path, const TImportOptions& options);
// The same from bytes already read (tests, benchmarks); `source` names them.
TImportResult ReadMapperBytes(const QByteArray& bytes, const QString& source);
