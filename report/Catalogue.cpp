/*
 * Lays a symbol library out as a paged A4 catalogue, one cell per symbol with a picture above its
 * text. PrintCatalogue takes the order from CatalogueOrder, lays out every entry's text once to
 * find a common cell height, and derives rows and pages from that before it starts painting. For
 * each cell CataloguePicture then records the symbol and reports the factor it chose, which
 * EntryText prints beside the nominal size. Page layout is reckoned in millimetres, pictures in
 * 0.01 mm and text in device pixels, so watch the units when moving values between them.
 */
#include "report/Catalogue.h"

#include "render/geometry/Numbers.h"
#include "report/ReportPainter.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolExtent.h"
#include "library/SymbolLists.h"
#include "render/symbols/Symbols.h"
#include "platform/TaskControl.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Pictures are recorded for a 96-dpi screen, whatever the screen here: the
// catalogue is the same everywhere, and hatches are as far apart as on the
// screen and on the printed sheet (8 pixels, 2.1 mm).
TDeviceResolution RecordingResolution()
{
    return ResolutionForDpi(96, 96);
}

// Upper limit of the enlargement in CatalogueFactor, and also the factor that PrintCatalogue
// measures the text with.
constexpr double MaxEnlargement = 50;
constexpr double PageMarginMm = 12;
constexpr double HeadingMm = 12;
constexpr double FooterMm = 8;
constexpr double PictureHeightMm = 30;
// Below the picture: at least this much text, more when an entry's lines
// need it at the column width.
constexpr double MinTextHeightMm = 16;
constexpr double NameGapMm = 0.5;
// Taken off the cell's width for both picture and text, and added to its height, so neighbours
// stay apart in both directions.
constexpr double CellGapMm = 4;
const QString FontFamily = QStringLiteral("DejaVu Sans");

QFont Font(double points, bool bold = false)
{
    QFont font(FontFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString CatalogueName(const TGisSymbol& s)
{
    // A name of nothing but spaces is trimmed to empty and gets the placeholder too.
    const QString name = SymbolNameText(s).trimmed();
    return name.isEmpty() ? QStringLiteral("(без имени)") : name;
}

QString ListName(const QStringList& names, int32_t value)
{
    // A value outside the list is shown as its bare number, so an unknown kind or group still
    // prints.
    return value >= 0 && value < names.size() ? names[value] : QString::number(value);
}

QString ScaleRange(const TGisSymbol& s)
{
    // The dash needs both bounds to be zero; with one of them set, the range prints as stored, for
    // example 1:0 – 1:500.
    if (s.ScaleFrom == 0 && s.ScaleTo == 0)
        return QStringLiteral("—");
    return QString("1:%1 – 1:%2").arg(s.ScaleFrom).arg(s.ScaleTo);
}

bool HasSize(const TGisSymbol& s)
{
    return s.Length > 0 && s.Height > 0;
}

// The sign's nominal size, as stored (0.01 mm), in millimetres.
QString SizeMm(const TGisSymbol& s)
{
    // Two decimals keep the full stored precision: 255 prints as 2.55.
    const auto mm = [](int32_t hundredths) { return QString::number(hundredths / 100.0, 'f', 2); };
    return QString("%1 × %2 мм").arg(mm(s.Length), mm(s.Height));
}

// An entry's text: the name in bold, then the attribute lines.
struct TEntryText {
    QString Name;
    QString Lines;
};

TEntryText EntryText(const TGisSymbol& s, int32_t index, double factor, const QStringList& kinds,
                     const QStringList& groups)
{
    // Kind 1 has its factor shown even without a nominal size, because its picture is scaled by
    // the reach of its strokes. Other kinds need both sizes positive, or the note says that the
    // sizes are not set.
    const QString sizeNote = s.Kind == 1 || HasSize(s) ? QString("рисунок %1").arg(CatalogueFactorText(factor))
                                                       : QStringLiteral("размеры не заданы");
    // The three numbers fill %1 to %3 one after another. The last call fills %4 to %8 together in
    // a single pass, so a percent sign inside a list name is not taken for a marker. Its five
    // arguments must stay in the order of the markers.
    return {CatalogueName(s),
            QString("Код %1 · номер %2 · индекс %3\n%4 · масштаб %5\nРазмер %6 · %7\nГруппа: %8")
                .arg(s.Code)
                .arg(s.Number)
                .arg(index)
                .arg(ListName(kinds, s.Kind), ScaleRange(s), SizeMm(s), sizeNote, ListName(groups, s.Group))};
}

// Text wrapped at a width, at word boundaries (anywhere only in a word
// wider than the column); measured and drawn from the same layout, so that
// the room given is the room used.
class TWrappedText {
public:
    TWrappedText(const QString& text, const QFont& font, QPaintDevice* device, double width)
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Clamped because a font may report negative leading, which would pull the lines into each
        // other.
        const double leading = std::max(0.0, QFontMetricsF(font, device).leading());
        // Each paragraph gets its own layout, since QTextLayout does not break lines at a newline
        // character.
        for (const QString& paragraph : text.split('\n')) {
            auto layout = std::make_unique<QTextLayout>(paragraph, font, device);
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
                line.setLineWidth(width);
                // Height runs on across paragraphs, so each line's position already holds its
                // offset from the top of the whole text. That is why Draw can paint all layouts at
                // the same corner.
                line.setPosition(QPointF(0, Height));
                Height += line.height() + leading;
            }
            layout->endLayout();
            Layouts.push_back(std::move(layout));
        }
    }

    void Draw(QPainter& painter, QPointF topLeft) const
    {
        for (const auto& layout : Layouts)
            layout->draw(&painter, topLeft);
    }

    // Total height in pixels of the device given to the constructor, with leading counted after
    // the last line too.
    double Height = 0;

private:
    std::vector<std::unique_ptr<QTextLayout>> Layouts;
};

struct TEntryFonts {
    QFont Name;
    QFont Text;
};

// The entry's name and its other lines, laid out at the column's width.
struct TEntryLayout {
    // Both parts use the same width and device but are separate texts; whoever draws Lines must
    // move it down by Name.Height and the gap.
    TWrappedText Name;
    TWrappedText Lines;

    TEntryLayout(const TEntryText& text, const TEntryFonts& fonts, double width, QPaintDevice* device)
        : Name(text.Name, fonts.Name, device, width), Lines(text.Lines, fonts.Text, device, width)
    {
    }
};

}  // namespace

// The marked symbols are the ones left out. Marks that are out of range or repeated do no harm,
// and each index returned is valid for library.Items, which CataloguePicture relies on.
std::vector<int32_t> CatalogueOrder(const TGisSymbols& library, const std::vector<int32_t>& marked, bool byNumber)
{
    std::vector<bool> skip(library.Items.size(), false);
    for (int32_t m : marked)
        if (m >= 0 && std::size_t(m) < skip.size())
            skip[std::size_t(m)] = true;
    std::vector<int32_t> order;
    for (std::size_t i = 0; i < library.Items.size(); ++i)
        if (!skip[i])
            order.push_back(int32_t(i));
    if (byNumber)
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return library.Items[std::size_t(a)].Number < library.Items[std::size_t(b)].Number;
        });
    return order;
}

// Picks a factor that reads as a whole ratio and does not exceed maxFactor, the largest that fits,
// unless that is below 1 and unusable.
double CatalogueFactor(double extentHmm, double maxFactor)
{
    // Written as a negation so that a NaN limit also ends here, as do zero and negative ones.
    if (extentHmm <= 0 || !(maxFactor > 0))
        return 1;
    // Too big for the box: the divisor is rounded up so that the picture still fits. A limit of
    // 0.3 gives 1/ceil(3.33) = 1/4, printed as 1:4.
    if (maxFactor < 1)
        return 1.0 / std::ceil(1.0 / maxFactor);
    if (extentHmm >= CatalogueReadableHmm)
        return 1;
    // Rounding up reaches the readable size, and rounding the limit down keeps the result inside
    // the box: wanted 8 with a limit of 5.7 gives 5.
    const double wanted = std::ceil(CatalogueReadableHmm / extentHmm);
    return std::clamp(std::min(wanted, std::floor(maxFactor)), 1.0, MaxEnlargement);
}

QString CatalogueFactorText(double factor)
{
    // Six significant digits hide the error of inverting twice, so 1/3 prints as 1:3.
    if (factor >= 1)
        return QString("%1:1").arg(factor, 0, 'g', 6);
    return QString("1:%1").arg(1.0 / factor, 0, 'g', 6);
}

TMetafile CataloguePicture(const TGisSymbols& library, int32_t index, int32_t boxW, int32_t boxH, double* factor)
{
    // The index is not checked here; the caller must pass one that lies inside the library.
    const TGisSymbol& s = library.Items[std::size_t(index)];
    const TDeviceResolution res = RecordingResolution();
    TMetafile picture(boxW, boxH, res);
    TMetafileCanvas canvas(picture);
    canvas.SetGraphicsMode(TGraphicsMode::Advanced);
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.SetPenColor(clBlack);
    double f = 1;
    const double length = s.Length, height = s.Height;
    switch (s.Kind) {
    case 0: {  // area: a box filled with copies, at least two each way
        const int32_t m = 100;
        // Half the inner box is the room for one copy, so two fit each way. With a box 3000 high
        // and a symbol 700 high, the limit by height is 2800 / 1400 = 2. Sizes below 1 count as 1
        // to avoid dividing by zero.
        f = CatalogueFactor(std::max(length, height), std::min((boxW - 2 * m) / (2 * std::max(length, 1.0)),
                                                               (boxH - 2 * m) / (2 * std::max(height, 1.0))));
        // Y points up, so the box hangs below the origin and its lower edge is at -boxH.
        std::vector<TPoint> area = {{m, -m}, {boxW - m, -m}, {boxW - m, -(boxH - m)}, {m, -(boxH - m)}, {m, -m}};
        // Rounded up with one pixel to spare, so that the mask covers the whole box.
        const int32_t maskW = int32_t(std::ceil(boxW * res.PixelsPerHmmX)) + 1;
        const int32_t maskH = int32_t(std::ceil(boxH * res.PixelsPerHmmY)) + 1;
        DrawAreaSymbol(library, canvas, area, {index, clBlack, f, f, 0, false, false, maskW, maskH});
        // The box the fill is clipped to, thin and grey.
        canvas.SetPenColor(0xA0A0A0);
        canvas.SetBrushStyle(TBrushStyle::Clear);
        // Drawn from the margins rather than from the area points, which the fill has rewritten by
        // now.
        canvas.Rectangle(m, -m, boxW - m, -(boxH - m));
        break;
    }
    case 2: {  // line style: across the box through its middle
        const int32_t m = 200;
        // The length may take the whole line, but the height only 80 % of the box, which leaves
        // space above and below the style.
        f = CatalogueFactor(std::max(length, height),
                            std::min((boxW - 2 * m) / std::max(length, 1.0), 0.8 * boxH / std::max(height, 1.0)));
        const std::vector<TPoint> line = {{m, -boxH / 2}, {boxW - m, -boxH / 2}};
        DrawLineSymbol(library, canvas, line, index, 0, 1, f, f, boxW, boxH, false);
        break;
    }
    default: {  // point sign: on the box's centre
        // The half side is positive even for a symbol without strokes, so the division below is
        // sound. Twice it is a square about the origin, and the origin is what lands on the box's
        // centre.
        const double extent = 2.0 * ExportHalfSide(s);
        f = CatalogueFactor(extent, std::min(boxW, boxH) / extent);
        DrawPointSymbol(library, canvas, {{boxW / 2, -boxH / 2}}, index, 0, f, f, 0);
        break;
    }
    }
    if (factor)
        *factor = f;
    return picture;
}

int PrintCatalogue(const TGisSymbols& library, const std::vector<int32_t>& marked, const TCatalogueOptions& options,
                   QPagedPaintDevice& device)
{
    // At least one column, since the cell width is divided by this.
    const int columns = std::clamp(options.Columns, 1, MaxCatalogueColumns);
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm),
                                     QPageLayout::Millimeter));
    const std::vector<int32_t> order = CatalogueOrder(library, marked, options.SortByNumber);
    // The size inside the margins, 186 × 273 mm for this layout.
    const QSizeF area = device.pageLayout().paintRect(QPageLayout::Millimeter).size();
    const double cellW = area.width() / columns;
    const QStringList kinds = SymbolKindNames();
    const QStringList groups = SymbolGroupNames();
    const TEntryFonts fonts{Font(8, true), Font(7)};
    const double sy0 = device.logicalDpiY() / 25.4;
    // Every cell is as tall as the entry that needs most room: all lines of
    // every entry show whole, however narrow the columns. The factor only
    // changes the picture's note, whose widest text is measured here.
    double textHeightMm = MinTextHeightMm;
    for (const int32_t index : order) {
        // Laying out thousands of entries takes a while before any page.
        CheckCancel();
        const TGisSymbol& s = library.Items[std::size_t(index)];
        const TEntryLayout layout(EntryText(s, index, MaxEnlargement, kinds, groups), fonts,
                                  (cellW - CellGapMm) * device.logicalDpiX() / 25.4, &device);
        // The 1.5 covers the 1 mm between picture and text and leaves half a millimetre spare. The
        // width used above must equal that of textBox below, or lines would wrap differently from
        // how they were measured.
        textHeightMm = std::max(textHeightMm, (layout.Name.Height + layout.Lines.Height) / sy0 + NameGapMm + 1.5);
    }
    const double cellH = PictureHeightMm + textHeightMm + CellGapMm;
    // At least one row, even if a cell is taller than the page, because perPage is a divisor
    // below. With the minimum text height a cell is 50 mm, so (273 - 12 - 8) / 50 gives 5 rows.
    const int rows = std::max(1, int((area.height() - HeadingMm - FooterMm) / cellH));
    const int perPage = rows * columns;
    // Rounded up: 25 entries at 10 a page make 3 pages. An empty list still makes one page, which
    // carries the notice.
    const int pages = std::max<int>(1, int((order.size() + perPage - 1) / perPage));

    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    painter.setRenderHint(QPainter::Antialiasing);
    // Patterns kept without loss: Qt stores a PDF's images as JPEG otherwise.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const double sx = device.logicalDpiX() / 25.4, sy = device.logicalDpiY() / 25.4;
    const auto box = [&](double x, double y, double w, double h) { return QRectF(x * sx, y * sy, w * sx, h * sy); };
    const QString heading = options.Heading.isEmpty() ? QStringLiteral("Каталог условных знаков")
                                                      : QString("Каталог условных знаков: %1").arg(options.Heading);
    const QFont headingFont = Font(11, true), smallFont = Font(8);
    // Millimetres to the 0.01-mm units of the recorded picture.
    const int32_t boxW = RoundHalfEven((cellW - CellGapMm) * 100), boxH = int32_t(PictureHeightMm * 100);

    // Runs on across pages, while cell restarts on each, so a page takes up where the last one
    // stopped.
    std::size_t next = 0;
    for (int page = 0; page < pages; ++page) {
        // Painting starts on a page that is already there, so only later pages are asked for.
        if (page > 0)
            device.newPage();
        painter.setPen(Qt::black);
        painter.setFont(headingFont);
        painter.drawText(box(0, 0, area.width(), HeadingMm - 4), Qt::AlignLeft | Qt::AlignBottom, heading);
        painter.setFont(smallFont);
        painter.drawText(box(0, 0, area.width(), HeadingMm - 4), Qt::AlignRight | Qt::AlignBottom,
                         QString("знаков: %1").arg(order.size()));
        painter.setPen(QPen(Qt::black, 0.3 * sy));
        painter.drawLine(QPointF(0, (HeadingMm - 2) * sy), QPointF(area.width() * sx, (HeadingMm - 2) * sy));
        painter.setPen(Qt::black);
        painter.drawText(box(0, area.height() - FooterMm + 2, area.width(), FooterMm - 2),
                         Qt::AlignHCenter | Qt::AlignBottom, QString("Страница %1 из %2").arg(page + 1).arg(pages));
        if (order.empty()) {
            painter.drawText(box(0, HeadingMm, area.width(), 10), Qt::AlignLeft,
                             QStringLiteral("В библиотеке нет условных знаков."));
            continue;
        }
        for (int cell = 0; cell < perPage && next < order.size(); ++cell, ++next) {
            // A symbol without copies or records never reaches the
            // renderers' own checks.
            CheckCancel();
            const int32_t index = order[next];
            const TGisSymbol& s = library.Items[std::size_t(index)];
            // Cells fill row by row: with 2 columns, cell 3 is in the second column of the second
            // row.
            const double x = (cell % columns) * cellW;
            const double y = HeadingMm + (cell / columns) * cellH;
            double factor = 1;
            // The factor has to come from this call before the text is built, because EntryText
            // prints it.
            const TMetafile picture = CataloguePicture(library, index, boxW, boxH, &factor);
            PaintPictureInBox(painter, picture, box(x, y, boxW / 100.0, boxH / 100.0));

            const QRectF textBox = box(x, y + PictureHeightMm + 1, cellW - CellGapMm, textHeightMm - 1);
            const TEntryLayout layout(EntryText(s, index, factor, kinds, groups), fonts, textBox.width(), &device);
            painter.save();
            painter.setPen(Qt::black);
            layout.Name.Draw(painter, textBox.topLeft());
            layout.Lines.Draw(painter, textBox.topLeft() + QPointF(0, layout.Name.Height + NameGapMm * sy));
            painter.restore();
        }
        if (options.PageDone)
            options.PageDone(page + 1, pages);
    }
    // Ending the painter can fail as well, so the page count is returned only once that has
    // succeeded.
    return painter.end() ? pages : -1;
}
