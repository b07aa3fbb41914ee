// The preview of a symbol on the fixed test figure: as point signs, as a
// line style, or as either area fill. The editor's preview buttons and
// glbtool preview both draw through this one function.
#pragma once

#include "render/canvas/Canvas.h"
#include "library/GisMapTypes.h"
#include "render/metafile/Metafile.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

enum class TPreviewMode { Point, Line, Area1, Area2 };

// Either the picture, or the message to show, or neither (the symbol was
// not drawn and nothing is to be said).
struct TPreviewResult {
    std::optional<TMetafile> Picture;
    QString Message;
};

// Shown when the symbol has no size to repeat or place by.
inline const QString NoSymbolSizeMessage = QStringLiteral("Не заданы размеры примитива !");

// Whether a symbol has the size that repeating or placing it needs: both
// sizes positive. A zero size is said (NoSymbolSizeMessage), a negative one
// is refused without a word.
enum class TSymbolSize { Usable, Missing, Negative };
TSymbolSize CheckSymbolSize(const TGisSymbol& symbol);

// The test figure in pixels of the preview image: a closed figure whose last
// point repeats the first.
std::vector<TPoint> PreviewFigurePixels();

// Draws symbol symbolIndex of the library on the test figure into a new
// picture of imagePixels (device pixels of `screen`), on white. Scale and
// angle are read from the texts as typed (defaults 1 and 0); a text that is
// not a number throws EConvertError. The area fill's mask is maskW x maskH
// pixels. A symbol with a zero size gives the message, a negative size
// nothing. When reading the texts or drawing throws, the picture as far as it
// got (at least the white ground) is left in *drawnSoFar, if given, before
// the error goes on.
TPreviewResult DrawSymbolPreview(const TGisSymbols& library, int32_t symbolIndex, TPreviewMode mode,
                                 const QString& scaleText, const QString& angleText, QSize imagePixels, int32_t maskW,
                                 int32_t maskH, const TDeviceResolution& screen,
                                 std::optional<TMetafile>* drawnSoFar = nullptr);
