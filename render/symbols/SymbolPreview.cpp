/*
 * Records one library symbol on a metafile canvas in the chosen mode. DrawSymbolPreview turns away
 * indices outside the library and symbols that CheckSymbolSize finds unusable before it creates a
 * picture. After that the order matters: the map mode comes first, then the test figure converted
 * under it, then the white ground, and last the typed texts and the renderer for the mode.
 */
#include "render/symbols/SymbolPreview.h"

#include "render/geometry/Geometry.h"
#include "render/geometry/Numbers.h"
#include "render/symbols/Symbols.h"

TSymbolSize CheckSymbolSize(const TGisSymbol& symbol)
{
    // Zero is tested before negative, so a symbol of 0 by -5 is Missing and gets the message
    // rather than silence.
    if (symbol.Length == 0 || symbol.Height == 0)
        return TSymbolSize::Missing;
    if (symbol.Length < 0 || symbol.Height < 0)
        return TSymbolSize::Negative;
    return TSymbolSize::Usable;
}

std::vector<TPoint> PreviewFigurePixels()
{
    static const TPoint base[] = {{10, 10}, {100, 10}, {350, 120}, {335, 318}, {350, 450}, {10, 100}, {10, 10}};
    std::vector<TPoint> figure;
    // Doubles X, stretches Y by 1.5 and shifts both by 100, so (335, 318) becomes (770, 577).
    for (const TPoint& p : base)
        figure.push_back({p.X * 2 + 100, RoundHalfEven(p.Y * 1.5 + 100)});
    return figure;
}

TPreviewResult DrawSymbolPreview(const TGisSymbols& library, int32_t symbolIndex, TPreviewMode mode,
                                 const QString& scaleText, const QString& angleText, QSize imagePixels, int32_t maskW,
                                 int32_t maskH, const TDeviceResolution& screen, std::optional<TMetafile>* drawnSoFar)
{
    if (symbolIndex < 0 || symbolIndex >= int64_t(library.Items.size()))
        return {};
    const TGisSymbol& symbol = library.Items[std::size_t(symbolIndex)];
    switch (CheckSymbolSize(symbol)) {
    case TSymbolSize::Missing: return {std::nullopt, NoSymbolSizeMessage};
    case TSymbolSize::Negative: return {};
    case TSymbolSize::Usable: break;
    }

    std::vector<TPoint> figure = PreviewFigurePixels();

    // Pixels divided by pixels per 0.01 mm give 0.01-mm units, the same units that HiMetric
    // drawing uses.
    const int32_t widthHmm = RoundHalfEven(imagePixels.width() / screen.PixelsPerHmmX);
    const int32_t heightHmm = RoundHalfEven(imagePixels.height() / screen.PixelsPerHmmY);
    TMetafile picture(widthHmm, heightHmm, screen);
    try {
        TMetafileCanvas canvas(picture);
        canvas.SetGraphicsMode(TGraphicsMode::Advanced);
        canvas.SetMapMode(TMapMode::HiMetric);
        // Rewrites the figure from pixels to logical units under the map mode just set, so it must
        // follow SetMapMode.
        canvas.DPtoLP(figure);

        canvas.SetPenColor(clWhite);
        // Y points up in this mode, so the sheet runs down to a negative height. The white pen
        // keeps its border from showing.
        canvas.Rectangle(0, 0, widthHmm, -heightHmm);
        canvas.SetPenColor(clBlack);

        // Read only after the ground is drawn; parsed earlier, a bad text would leave an empty
        // picture in drawnSoFar.
        const double scale = ParseFloatLoose(scaleText, 1.0);
        const double scaleY = ParseFloatLoose(scaleText, 1.0);
        const double angle = ParseFloatLoose(angleText, 0.0);

        switch (mode) {
        // Colour 0 is no override, so the strokes keep their own colours. The figure's closing
        // point repeats its first, so that spot gets the sign twice.
        case TPreviewMode::Point: DrawPointSymbol(library, canvas, figure, symbolIndex, 0, scale, scaleY, angle); break;
        case TPreviewMode::Line:
            // The line style takes no angle.
            DrawLineSymbol(library, canvas, figure, symbolIndex, 0, canvas.Pen().Width, scale, scaleY, widthHmm,
                           heightHmm, false);
            break;
        case TPreviewMode::Area1:
            DrawAreaSymbol(library, canvas, figure,
                           {symbolIndex, clBlack, scale, scaleY, angle, false, false, maskW, maskH});
            break;
        case TPreviewMode::Area2:
            DrawAreaPattern(library, canvas, figure, {symbolIndex, clBlack, scale, scaleY, angle});
            break;
        }
    } catch (...) {
        // The canvas is closed by now, so the picture is whole as far as it got.
        if (drawnSoFar)
            *drawnSoFar = std::move(picture);
        throw;
    }
    return {std::move(picture), {}};
}
