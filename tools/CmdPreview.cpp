// glbtool preview: the editor's symbol preview on the test figure, drawn
// headless and written as a picture file.
#include "tools/Commands.h"
#include "render/metafile/Metafile.h"
#include "render/geometry/Numbers.h"
#include "tools/OptionArgs.h"
#include "platform/OutputFile.h"
#include "tools/PreviewArgs.h"
#include "render/canvas/PainterCanvas.h"
#include "render/canvas/ScreenMetrics.h"
#include "render/symbols/SymbolPreview.h"
#include "tools/ToolFiles.h"
#include "render/canvas/VectorHatchCanvas.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// Draws one symbol on the test figure and saves the result in the format that the output name's
// extension selects. RunPreview checks the options, reads the library and gets a recorded picture
// from DrawSymbolPreview; WritePicture then hands that picture to the writer for its format. The
// PNG, SVG and PDF writers replay it through a canvas onto a QPainter and write to the device that
// WriteOutput supplies, while WMF is saved by the picture itself. A writer returns false to report
// failure, and WritePicture turns that into the message and exit code.
const char kHelp[] = "usage: glbtool preview FILE --symbol N --mode point|line|area1|area2\n"
                     "                       [--scale TEXT] [--angle TEXT] [--size WxH]\n"
                     "                       [--mask-size W,H] --out OUT.(wmf|svg|png|pdf)\n"
                     "\n"
                     "Draws symbol N of the library FILE on the editor's test figure, on white,\n"
                     "as the preview buttons do, and writes the picture to OUT in the format of\n"
                     "its extension:\n"
                     "\n"
                     "  point   the symbol placed on each vertex of the figure\n"
                     "  line    the symbol as a line style along the figure (--angle is ignored)\n"
                     "  area1   the figure filled with copies of the symbol (indices 0 to 7:\n"
                     "          a standard hatch in black)\n"
                     "  area2   the figure filled with a pattern of the symbol\n"
                     "\n"
                     "--scale and --angle are read like the editor's fields: characters that are\n"
                     "not part of a number are dropped, ',' and '.' both separate decimals, and\n"
                     "an empty text gives 1 and 0. --size is the picture in pixels at 96 dpi\n"
                     "(default 950x729); --mask-size the raster of the area1 inside test\n"
                     "(default 1280,826).\n"
                     "\n"
                     "A symbol whose length or height is 0 is refused with the editor's message,\n"
                     "one with a negative size too; no file is written then. The output file is\n"
                     "written whole or not at all.\n";

const QStringList kValueOptions = {"symbol", "mode", "scale", "angle", "size", "mask-size", "out"};
// The picture as the window shows it: aliased, like the platform draws.
bool WritePng(const TMetafile& picture, QSize pixels, QIODevice& file)
{
    // Format_RGB32 has no transparency and starts out uninitialised, so the fill both clears the
    // memory and gives the white ground.
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved. The canvas, declared after
        // the painter, is destroyed first.
        QPainter painter(&image);
        TPainterCanvas canvas(painter, picture.Reference());
        picture.Play(canvas);
    }
    return image.save(&file, "PNG");
}

// Vector formats draw hatches as lines 8 pixels apart, as the screen does.
constexpr double HatchSpacingPixels = 8;

// The canvas must be gone before the painter ends: it puts the painter's
// state back when it goes.
void PlayVector(const TMetafile& picture, QPainter& painter)
{
    TVectorHatchCanvas canvas(painter, picture.Reference(), HatchSpacingPixels);
    picture.Play(canvas);
}

// The view box equals the size in pixels, so one drawing unit is one pixel; at 96 dpi a picture
// 960 pixels wide is 254 mm wide. Painting reports its failures at begin and end, hence the two
// results that are checked.
bool WriteSvg(const TMetafile& picture, QSize pixels, QIODevice& file)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(pixels);
    svg.setViewBox(QRect(QPoint(0, 0), pixels));
    svg.setResolution(96);
    svg.setTitle("Symbol preview");
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PlayVector(picture, painter);
    return painter.end();
}

bool WritePdf(const TMetafile& picture, QSize pixels, QIODevice& file)
{
    QPdfWriter pdf(&file);
    // Pixels at 96 dpi turned into millimetres: 960 x 480 pixels give a page of 254 x 127 mm.
    const QSizeF mm(pixels.width() * 25.4 / 96.0, pixels.height() * 25.4 / 96.0);
    // ExactMatch keeps the computed size; a fuzzy match could snap the page to a standard paper
    // size close to it.
    pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // Without this the writer's default margins would shift the drawing and cut into the page,
    // which is just as large as the picture.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Makes one painter unit one pixel of the picture. The writer's own default is much finer, and
    // the drawing would fill only a corner of the page.
    pdf.setResolution(96);
    pdf.setCreator("glyphsmith");
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    // Patterns kept without loss: Qt stores a PDF's images as JPEG otherwise.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    PlayVector(picture, painter);
    return painter.end();
}

int WritePicture(const TMetafile& picture, QSize pixels, const QString& out)
{
    // Lower case, so that OUT.PNG works like OUT.png. RunPreview reduces the name in the same way
    // before its own check.
    const QString ext = QFileInfo(out).suffix().toLower();
    if (ext == "wmf") {
        QString error;
        // Saved by path and not through WriteOutput, so this branch has its own error text. The
        // pixel size is not used here.
        if (!picture.SaveToWmf(out, &error))
            return Fail(QString("preview: cannot write %1: %2").arg(out, error));
        return 0;
    }
    const TOutputResult written = WriteOutput(out, [&](QIODevice& file) {
        // PDF is the fallback for any other extension, so RunPreview must let only the four known
        // ones through. A new format needs a branch here as well as an entry there.
        return ext == "png"   ? WritePng(picture, pixels, file)
               : ext == "svg" ? WriteSvg(picture, pixels, file)
                              : WritePdf(picture, pixels, file);
    });
    if (!written.Ok)
        return Fail("preview: " + OutputFailureText(out, written));
    return 0;
}

int RunPreview(const QStringList& args)
{
    const TOptionArgs options(args, kValueOptions, {});
    if (options.Positional().size() != 1)
        return Fail("preview: expects one library FILE (see glbtool preview --help)");
    const QString file = options.Positional()[0];
    // Called for its check alone: Int would quietly turn a missing --symbol into 0, which is a
    // valid index.
    options.Required("symbol");
    const int32_t index = options.Int("symbol", 0);
    const std::optional<TPreviewMode> mode = PreviewModeFromName(options.Required("mode"));
    if (!mode)
        return Fail(QString("preview: unknown mode '%1' (point, line, area1 or area2)").arg(options.Text("mode")));
    const QSize pixels = PreviewSizeOption(options, "size", DefaultPreviewPixels);
    const QSize mask = PreviewSizeOption(options, "mask-size", DefaultPreviewMask);
    const QString out = options.Required("out");
    const QString ext = QFileInfo(out).suffix().toLower();
    // Tested before the library is read, so a mistyped output name is reported without waiting for
    // a large file.
    if (ext != "wmf" && ext != "svg" && ext != "png" && ext != "pdf")
        return Fail(QString("preview: cannot tell the format of '%1' (wmf, svg, png or pdf)").arg(out));

    TGisSymbols library;
    const TFileResult read = ReadLibrary(LocalName(file), library, false);
    if (!read.Ok)
        return FileFailure("preview", file, read);
    PrintReadWarning("preview", read);
    const auto count = int32_t(library.Items.size());
    if (index < 0 || index >= count)
        return Fail(QString("preview: symbol %1 is not in the library (it has %2 symbols)").arg(index).arg(count));

    // Scale and angle go in as raw text, because the drawing code reads them by the rules of the
    // editor's fields.
    const TPreviewResult result = DrawSymbolPreview(library, index, *mode, options.Text("scale"), options.Text("angle"),
                                                    pixels, mask.width(), mask.height(), ScreenResolution());
    // A message has priority over the picture. Only when there is no message does a missing
    // picture mean a negative size, which is handled next.
    if (!result.Message.isEmpty())
        return Fail("preview: " + result.Message);
    if (!result.Picture) {
        const TGisSymbol& s = library.Items[std::size_t(index)];
        return Fail(QString("preview: symbol %1 has a negative size (%2 x %3); nothing drawn")
                        .arg(index)
                        .arg(s.Length)
                        .arg(s.Height));
    }
    return WritePicture(*result.Picture, pixels, out);
}

}  // namespace

TCommand PreviewCommand()
{
    return {"preview", "draw a symbol on the test figure into a picture file", kHelp, RunPreview};
}
