// Writing a library (or the chosen symbols) as a Mapper file, with the loss
// report of what Mapper will not draw as we do.
#pragma once

#include "formats/FileFormat.h"

TExportResult WriteMapperFile(const QString& path, const TGisSymbols& library, const std::vector<int32_t>& indices);
// The file's bytes; `losses` gets one entry per symbol written.
QByteArray MapperFileBytes(const TGisSymbols& library, const std::vector<int32_t>& indices, TLossReport& losses);
