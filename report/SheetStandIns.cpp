/*
 * Lays the sheet out as for printing, picks the placed pictures with enough records and draws each
 * into an image sized from its box. A picture whose image comes back null simply gets no entry.
 */
#include "report/SheetStandIns.h"

#include "render/metafile/Metafile.h"
#include "report/ReportPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QImage MakeStandIn(const TMetafile& picture, const QSizeF& sizeMm, double dpi, int64_t maxPixels)
{
    double width = sizeMm.width() / 25.4 * dpi;
    double height = sizeMm.height() / 25.4 * dpi;
    // Written as a negation so that a NaN size is refused too.
    if (!(width > 0) || !(height > 0))
        return {};
    if (width * height > double(maxPixels)) {
        // The root of the area ratio shrinks both sides alike: 6000 x 16000 pixels against a limit
        // of 24 million gives 0.5, so 3000 x 8000.
        const double shrink = std::sqrt(double(maxPixels) / (width * height));
        width *= shrink;
        height *= shrink;
    }
    QImage image(std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage holds uninitialised memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // As PrintReport draws on paper.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintPictureInBox(painter, picture, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

TSheetStandIns MakeSheetStandIns(const TReportDescription& description, const TReportVariables& variables,
                                 TReportPictures& pictures, std::size_t minRecords, double dpi)
{
    TSheetStandIns standIns;
    for (const TPlacedItem& p : LayoutReport(description, variables, pictures)) {
        if (!p.Picture || p.Picture->RecordCount() < minRecords)
            continue;
        QImage image = MakeStandIn(*p.Picture, p.Box.size(), dpi);
        // Item must point into description.Items, as the difference of the pointers is the key.
        if (!image.isNull())
            standIns.Images[std::size_t(p.Item - description.Items.data())] = std::move(image);
    }
    return standIns;
}
