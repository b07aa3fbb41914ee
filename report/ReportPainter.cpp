/*
 * Places the items of a sheet description and paints them on a page. LayoutReport works in
 * millimetres from the corner of the margins: it resolves variables, fetches pictures through the
 * TReportPictures cache and drops items it cannot place. PaintReportPage scales the result to
 * device pixels and draws it in the order of the description, so later items cover earlier ones.
 * PrintReport sets up the device and painter around that. Placed items point into the description
 * and the cache, so both must outlive them and stay unchanged meanwhile.
 */
#include "report/ReportPainter.h"

#include "report/SheetStandIns.h"
#include "render/canvas/VectorHatchCanvas.h"

#include <QDir>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

namespace {

// Hatch lines of a picture are 8 of its reference pixels apart, as on the
// screen it was drawn for.
constexpr double HatchSpacingPixels = 8;

QFont FontOf(const TReportFont& f)
{
    QFont font(f.Family);
    font.setPointSizeF(f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    return font;
}

// Draws a thin grey frame with the error text inside, in place of the picture. With no width or
// height known there is nothing to frame, and the item leaves no trace.
void PaintMissingPicture(QPainter& painter, const QRectF& box, const QString& text, double dpiY)
{
    if (box.isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(Qt::gray, 0.2 * dpiY / 25.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    painter.setFont(font);
    // dpiY / 25.4 is one millimetre in device pixels, which keeps the text off the frame.
    painter.drawText(box.adjusted(dpiY / 25.4, dpiY / 25.4, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     text);
    painter.restore();
}

}  // namespace

TReportPictures::TReportPictures(QString folder) : Folder(std::move(folder)) {}

void TReportPictures::Add(const QString& fileName, TMetafile picture)
{
    Add(fileName, std::make_shared<const TMetafile>(std::move(picture)));
}

// Replaces an entry of the same name, including one that remembers a failed load. Pointers from an
// earlier Find may die with the old picture.
void TReportPictures::Add(const QString& fileName, std::shared_ptr<const TMetafile> picture)
{
    Entries[fileName] = {std::move(picture), {}};
}

// Loads a picture at its first use and remembers the outcome, failure included, so a bad file is
// tried once. The key is the name as written. The returned pointer belongs to the cache; `error`
// is set only when it is null.
const TMetafile* TReportPictures::Find(const QString& fileName, QString* error)
{
    auto it = Entries.find(fileName);
    if (it == Entries.end()) {
        TEntry entry;
        // filePath leaves an absolute name as it is and puts the folder before a relative one.
        const QString path = QDir(Folder).filePath(fileName);
        QString problem;
        if (std::optional<TMetafile> loaded = TMetafile::LoadFromWmf(path, &problem))
            entry.Picture = std::make_shared<const TMetafile>(std::move(*loaded));
        else
            entry.Error = problem.isEmpty() ? QStringLiteral("не прочитан") : problem;
        it = Entries.emplace(fileName, std::move(entry)).first;
    }
    if (!it->second.Picture && error)
        *error = it->second.Error;
    return it->second.Picture.get();
}

// Returns the placed items in the order of the description. The result may be shorter than the
// description, so a position in it is not an item index.
std::vector<TPlacedItem> LayoutReport(const TReportDescription& description, const TReportVariables& variables,
                                      TReportPictures& pictures)
{
    std::vector<TPlacedItem> placed;
    for (const TReportItem& item : description.Items) {
        TPlacedItem p;
        p.Item = &item;
        const std::optional<double> x = ResolveLength(item.X, variables);
        const std::optional<double> y = ResolveLength(item.Y, variables);
        std::optional<double> w = ResolveLength(item.Width, variables);
        std::optional<double> h = ResolveLength(item.Height, variables);
        // A size that was not given is allowed and settled by type below, but one that was given
        // and has no value drops the item, as does an unresolved position.
        if (!x || !y || (item.Width.IsSet() && !w) || (item.Height.IsSet() && !h))
            continue;
        switch (item.Type) {
        case TReportItemType::Line: {
            const std::optional<double> x2 = ResolveLength(item.X2, variables);
            const std::optional<double> y2 = ResolveLength(item.Y2, variables);
            if (!x2 || !y2)
                continue;
            p.Line = QLineF(*x, *y, *x2, *y2);
            break;
        }
        case TReportItemType::Picture:
            p.Picture = pictures.Find(item.File, &p.PictureError);
            if (p.Picture) {
                // Only the missing side is taken from the picture, in 0.01 mm: 5000 becomes 50 mm.
                // A given width with no height therefore does not keep the proportions.
                if (!w)
                    w = p.Picture->WidthHmm() / 100.0;
                if (!h)
                    h = p.Picture->HeightHmm() / 100.0;
            } else {
                // Find has left the bare reason here; it is wrapped into the sentence shown in the
                // frame.
                p.PictureError = QString("Рисунок %1 не прочитан: %2").arg(item.File, p.PictureError);
            }
            p.Box = QRectF(*x, *y, w.value_or(0), h.value_or(0));
            break;
        case TReportItemType::Text:
            p.Text = SubstituteVariables(item.Text, variables);
            p.Box = QRectF(*x, *y, w.value_or(0), h.value_or(0));
            break;
        // Both sizes must hold values here. The parser demands them for rectangles, so a
        // description built in code has to set them too.
        case TReportItemType::Rectangle: p.Box = QRectF(*x, *y, *w, *h); break;
        }
        placed.push_back(std::move(p));
    }
    return placed;
}

// Stretches the picture to fill the box, with a separate scale for each axis. Empty sizes are
// turned away first, as they would end in a division by zero.
void PaintPictureInBox(QPainter& painter, const TMetafile& picture, const QRectF& box)
{
    if (picture.WidthHmm() <= 0 || picture.HeightHmm() <= 0 || box.width() <= 0 || box.height() <= 0)
        return;
    painter.save();
    painter.translate(box.topLeft());
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(QRectF(QPointF(0, 0), box.size()), Qt::IntersectClip);
    TDeviceResolution res;
    res.PixelsPerHmmX = box.width() / picture.WidthHmm();
    res.PixelsPerHmmY = box.height() / picture.HeightHmm();
    // An inch is 2540 units of 0.01 mm. At real size on a 600 dpi device this gives 600 again; in
    // a box twice as high it gives 1200, so the lettering grows with the picture.
    res.FontDpi = res.PixelsPerHmmY * 2540.0;
    // Hatches and pattern tiles are in pixels of the screen the picture was
    // drawn for; on paper they keep the size they had there.
    const double reference = res.PixelsPerHmmX / picture.Reference().PixelsPerHmmX;
    {
        TVectorHatchCanvas canvas(painter, res, HatchSpacingPixels * reference);
        canvas.SetPatternScale(reference);
        picture.Play(canvas, true);  // a big picture is most of a print: its progress
    }
    painter.restore();
}

void PaintReportPage(QPainter& painter, double dpiX, double dpiY, const TReportDescription& description,
                     const TReportVariables& variables, TReportPictures& pictures, const TSheetStandIns* standIns)
{
    const auto standInOf = [&](const TPlacedItem& p) -> const QImage* {
        if (!standIns)
            return nullptr;
        const auto it = standIns->Images.find(std::size_t(p.Item - description.Items.data()));
        return it == standIns->Images.end() ? nullptr : &it->second;
    };
    // Device pixels per millimetre, kept apart since a device may differ in its two directions.
    const double sx = dpiX / 25.4, sy = dpiY / 25.4;
    const auto device = [&](const QRectF& mm) {
        return QRectF(mm.x() * sx, mm.y() * sy, mm.width() * sx, mm.height() * sy);
    };
    for (const TPlacedItem& p : LayoutReport(description, variables, pictures)) {
        const TReportItem& item = *p.Item;
        painter.save();
        // Never thinner than one pixel: 0.25 mm is about 5.9 pixels at 600 dpi but 0.94 at 96.
        const QPen pen(item.Color, std::max(item.LineWidth * sy, 1.0), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        switch (item.Type) {
        case TReportItemType::Text: {
            painter.setFont(FontOf(item.Font));
            painter.setPen(item.Color);
            QRectF box = device(p.Box);
            QTextOption option(item.Align | Qt::AlignTop);
            if (p.Box.width() > 0) {
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            } else {
                // Without a width there is nothing to wrap at, so lines end just where the text
                // breaks them.
                option.setWrapMode(QTextOption::NoWrap);
                box.setWidth(1e6);
            }
            if (p.Box.height() <= 0)
                box.setHeight(1e6);
            painter.drawText(box, p.Text, option);
            break;
        }
        case TReportItemType::Picture:
            if (const QImage* standIn = p.Picture ? standInOf(p) : nullptr)
                painter.drawImage(device(p.Box), *standIn);
            else if (p.Picture)
                PaintPictureInBox(painter, *p.Picture, device(p.Box));
            else
                PaintMissingPicture(painter, device(p.Box), p.PictureError, dpiY);
            break;
        case TReportItemType::Line:
            painter.setPen(pen);
            painter.drawLine(QLineF(p.Line.x1() * sx, p.Line.y1() * sy, p.Line.x2() * sx, p.Line.y2() * sy));
            break;
        case TReportItemType::Rectangle:
            // A width of 0 means no frame for a rectangle, while a line of width 0 is still drawn
            // one pixel wide.
            painter.setPen(item.LineWidth > 0 ? pen : QPen(Qt::NoPen));
            painter.setBrush(item.Fill.isValid() ? QBrush(item.Fill) : QBrush(Qt::NoBrush));
            painter.drawRect(device(p.Box));
            break;
        }
        painter.restore();
    }
}

// Returns false when painting cannot begin or end. The layout has to be set before the painter
// begins, as it decides the size of the first page.
bool PrintReport(const TReportDescription& description, const TReportVariables& variables, TReportPictures& pictures,
                 QPagedPaintDevice& device, const TReportPrintOptions& options)
{
    // A printer whose hardware margins are wider than asked refuses the
    // whole layout; it still gets the sheet's size and orientation.
    if (!device.setPageLayout(description.Layout())) {
        device.setPageSize(description.PageSize);
        device.setPageOrientation(description.Orientation);
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Patterns kept without loss: Qt stores a PDF's images as JPEG otherwise.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // Stand-ins scaled to the zoom of the preview without shimmering; on
    // paper a pattern's own images keep their hard edges.
    if (options.StandIns)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    try {
        PaintReportPage(painter, device.logicalDpiX(), device.logicalDpiY(), description, variables, pictures,
                        options.StandIns);
    } catch (...) {
        // Called while the painter is still active: its destructor, which ends the painting, runs
        // only once the exception leaves this function.
        if (options.DropJob)
            options.DropJob();
        throw;
    }
    return painter.end();
}
