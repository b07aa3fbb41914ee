// Drawing a described sheet onto a printer, a PDF writer or any painter.
// Pictures are played from their metafiles as vectors.
#pragma once

#include "render/metafile/Metafile.h"
#include "report/ReportDescription.h"
#include "report/ReportVariables.h"

#include <QLineF>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
struct TSheetStandIns;

// The WMF pictures a sheet names, read once per print. Pictures added in
// memory under a name are used instead of a file of that name.
class TReportPictures {
public:
    // Relative file names are taken against `folder`.
    explicit TReportPictures(QString folder);

    void Add(const QString& fileName, TMetafile picture);
    // A picture held elsewhere (the window's), shared rather than copied.
    void Add(const QString& fileName, std::shared_ptr<const TMetafile> picture);
    // The picture, or nullptr with *error set.
    const TMetafile* Find(const QString& fileName, QString* error);

private:
    struct TEntry {
        std::shared_ptr<const TMetafile> Picture;
        QString Error;
    };
    QString Folder;
    std::map<QString, TEntry> Entries;
};

// An item with its place worked out, in millimetres from the top-left
// corner of the area inside the margins (Y down).
struct TPlacedItem {
    const TReportItem* Item = nullptr;
    QRectF Box;  // text, picture, rectangle; a picture's width or height
                 // not given is that of the picture itself
    QLineF Line;  // line
    QString Text;  // text with its variables replaced
    const TMetafile* Picture = nullptr;
    QString PictureError;  // a picture that could not be read
};

// Items whose position or size names an unknown variable (or one that is
// not a number) are left out.
std::vector<TPlacedItem> LayoutReport(const TReportDescription& description, const TReportVariables& variables,
                                      TReportPictures& pictures);

// Draws the sheet on an active painter whose origin is the top-left corner
// of the area inside the margins, with dpiX x dpiY device pixels per inch.
// Pictures with a stand-in (SheetStandIns.h) are drawn from it.
void PaintReportPage(QPainter& painter, double dpiX, double dpiY, const TReportDescription& description,
                     const TReportVariables& variables, TReportPictures& pictures,
                     const TSheetStandIns* standIns = nullptr);

// How PrintReport draws beyond the sheet itself.
struct TReportPrintOptions {
    // The preview's images of big pictures; none on paper, which gets vectors.
    const TSheetStandIns* StandIns = nullptr;
    // Called when the drawing ends early (a stop of the user, a failure),
    // before the painter ends the job: a printer is asked to drop it there,
    // since ending the painter sends what was drawn.
    std::function<void()> DropJob;
};

// Gives the device the description's page and draws the sheet; false when
// the device cannot be painted on. An exception of the drawing (a stop)
// passes through, after DropJob.
bool PrintReport(const TReportDescription& description, const TReportVariables& variables, TReportPictures& pictures,
                 QPagedPaintDevice& device, const TReportPrintOptions& options = {});

// Plays the picture stretched into the box (device pixels of the painter),
// clipped to it, hatches at the screen's spacing scaled with the picture.
void PaintPictureInBox(QPainter& painter, const TMetafile& picture, const QRectF& box);
