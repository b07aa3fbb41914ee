// Raster stand-ins for a sheet's big pictures, for the print preview.
//
// Qt's preview paints its pages on the window's thread and replays them at
// every repaint of a zoom step; a fine pattern's picture of millions of
// records would freeze the window each time. Such pictures are drawn once,
// on a worker, into an image of the size their box has on paper; the
// preview draws the image. Small pictures stay vectors so that they stay
// crisp, and the real print always plays the vectors.
#pragma once

#include <QImage>
#include <QSizeF>

#include <cstddef>
#include <cstdint>
#include <map>

#include "report/ReportDescription.h"
#include "report/ReportVariables.h"

class TMetafile;
class TReportPictures;

// Pictures from this many records on get a stand-in: below it a zoom step
// of the preview plays the vectors in a few hundredths of a second.
constexpr std::size_t kStandInMinRecords = 20000;
// The stand-in's resolution on paper: as fine as most printers print.
constexpr double kStandInDpi = 300;
// The most pixels one stand-in may have (4 bytes each); a box bigger than
// a sheet of A3 at 300 dpi gets a coarser image instead.
constexpr int64_t kStandInMaxPixels = 24'000'000;

// The stand-ins of a sheet, by the index of their item in the description.
struct TSheetStandIns {
    std::map<std::size_t, QImage> Images;
};

// The picture drawn as PaintPictureInBox draws it into a box of sizeMm
// millimetres, on a transparent image of dpi pixels per inch (fewer when
// the image would pass maxPixels). A null image for an empty box or when
// the memory for the image could not be had.
QImage MakeStandIn(const TMetafile& picture, const QSizeF& sizeMm, double dpi = kStandInDpi,
                   int64_t maxPixels = kStandInMaxPixels);

// Stand-ins for every picture of the sheet with at least minRecords
// records. Playing a picture checks for a stop (platform/TaskControl.h), so
// a worker making these can be stopped.
TSheetStandIns MakeSheetStandIns(const TReportDescription& description, const TReportVariables& variables,
                                 TReportPictures& pictures, std::size_t minRecords = kStandInMinRecords,
                                 double dpi = kStandInDpi);
