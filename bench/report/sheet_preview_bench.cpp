// What a repaint of the print preview costs with a picture of many records
// (a fine area pattern's "line.wmf"), played as vectors as Qt's preview
// replays its recorded page, against the stand-in image drawn instead; and
// what making the stand-in adds to the preparation of the sheet.
//
// The picture is N short strokes in two colours (as a tiny tile's pattern
// records them), or the file GLYPHSMITH_BENCH_WMF names when set.
#include "render/metafile/Metafile.h"
#include "report/ReportDescription.h"
#include "report/ReportPainter.h"
#include "report/SheetStandIns.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <optional>

namespace {

// The preview's printer (QPrinter::HighResolution) and a page of A4 shown
// at 100 % on a 96-dpi screen.
constexpr double PrinterDpi = 1200;
constexpr double ScreenDpi = 96;

TMetafile Strokes(std::size_t count)
{
    if (const QString file = qEnvironmentVariable("GLYPHSMITH_BENCH_WMF"); !file.isEmpty())
        if (std::optional<TMetafile> picture = TMetafile::LoadFromWmf(file))
            return std::move(*picture);
    TMetafile picture(25000, 19000);
    TMetafileCanvas canvas(picture);
    canvas.SetMapMode(TMapMode::HiMetric);
    canvas.SetPenWidth(10);
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t x = int32_t((i * 37) % 24900), y = -int32_t((i * 53) % 18900);
        canvas.SetPenColor(i % 2 ? clBlack : TColor(0x0000FF));
        canvas.Polyline({{x, y}, {x + 40, y - 40}});
    }
    return picture;
}

TReportDescription Sheet()
{
    return ParseReportDescription(R"({"glyphsmithReport": 1, "items": [
        {"type": "text", "x": 0, "y": 0, "text": "Условный знак"},
        {"type": "picture", "file": "line.wmf", "x": 10, "y": 20, "width": 250, "height": 190}]})",
                                  nullptr)
        .value();
}

// The page as the preview records it: drawn once at the printer's
// resolution into a picture that every repaint replays.
QPicture RecordPage(const TReportDescription& sheet, TReportPictures& pictures, const TSheetStandIns* standIns)
{
    QPicture page;
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintReportPage(painter, PrinterDpi, PrinterDpi, sheet, {}, pictures, standIns);
    return page;
}

void Repaint(benchmark::State& state, bool withStandIns)
{
    const TReportDescription sheet = Sheet();
    TReportPictures pictures(".");
    pictures.Add("line.wmf", Strokes(std::size_t(state.range(0))));
    state.counters["records"] = double(pictures.Find("line.wmf", nullptr)->RecordCount());
    const TSheetStandIns standIns = MakeSheetStandIns(sheet, {}, pictures, 0);
    const QPicture page = RecordPage(sheet, pictures, withStandIns ? &standIns : nullptr);
    // A4 landscape at 100 %.
    QImage screen(int(297 / 25.4 * ScreenDpi), int(210 / 25.4 * ScreenDpi), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        screen.fill(Qt::white);
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(ScreenDpi / PrinterDpi, ScreenDpi / PrinterDpi);
        painter.drawPicture(0, 0, page);
    }
}

void BM_PreviewRepaintVectors(benchmark::State& state)
{
    Repaint(state, false);
}

void BM_PreviewRepaintStandIn(benchmark::State& state)
{
    Repaint(state, true);
}

void BM_MakeStandIn(benchmark::State& state)
{
    const TReportDescription sheet = Sheet();
    TReportPictures pictures(".");
    pictures.Add("line.wmf", Strokes(std::size_t(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeSheetStandIns(sheet, {}, pictures, 0));
}

}  // namespace

BENCHMARK(BM_PreviewRepaintVectors)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRepaintStandIn)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeStandIn)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
