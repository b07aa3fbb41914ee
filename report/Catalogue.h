// The printed catalogue of a library: every symbol with its picture drawn
// by the renderer of its kind, its name and attributes, on numbered A4
// pages under a heading.
#pragma once

#include "library/GisMapTypes.h"
#include "render/metafile/Metafile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPagedPaintDevice;

struct TCatalogueOptions {
    int Columns = 2;  // 1 to MaxCatalogueColumns
    bool SortByNumber = false;  // else library order
    QString Heading;  // after "Каталог условных знаков", e.g. the file name
    // Told after each page is drawn: the pages done and the number of pages.
    std::function<void(int done, int pages)> PageDone;
};

constexpr int MaxCatalogueColumns = 6;

// Pictures are at real size unless a symbol is smaller than this (then
// enlarged by a whole factor) or larger than its box (then reduced to 1/k).
constexpr double CatalogueReadableHmm = 400;

// The indices shown, in order: all but the marked ones, in library order or
// by Number (equal numbers keep library order).
std::vector<int32_t> CatalogueOrder(const TGisSymbols& library, const std::vector<int32_t>& marked, bool byNumber);

// The factor of a picture whose readable extent is `extentHmm` and which
// may be drawn at most `maxFactor` times enlarged: 1 when it is readable and
// fits, a whole number when it is too small, 1/k when it does not fit.
double CatalogueFactor(double extentHmm, double maxFactor);

// The picture of symbol `index` for a box of boxW x boxH (0.01 mm): a point
// sign in the middle, a line style across, an area sign filling the box;
// *factor receives the factor it was drawn at.
TMetafile CataloguePicture(const TGisSymbols& library, int32_t index, int32_t boxW, int32_t boxH, double* factor);

// "1:1", "4:1", "1:3".
QString CatalogueFactorText(double factor);

// Prints the catalogue (A4 portrait) and returns the number of pages, or -1
// when the device cannot be painted on. Under a long task it takes a stop
// before each symbol (TTaskCancelled), leaving the device's output cut off:
// the caller discards it.
int PrintCatalogue(const TGisSymbols& library, const std::vector<int32_t>& marked, const TCatalogueOptions& options,
                   QPagedPaintDevice& device);
