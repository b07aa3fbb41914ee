/*
 * Turns the dialog's texts into a transform, runs it on the selection and words the messages
 * around it. RunTypedTransform parses all the fields first, then settles the centre, then asks
 * about ovals and rectangles, and only after that changes the symbol, so a bad number or a cancel
 * comes before any edit.
 */
#include "editor/editing/TransformFields.h"

#include "render/geometry/Numbers.h"

#include <QStringList>

#include <cmath>

namespace {

double ReadNumber(const QString& text, double defaultValue)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return defaultValue;
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);  // the C locale's form, whatever the user's
    if (!ok || !std::isfinite(v))
        throw EConvertError(EConvertError::TTarget::Float, text.trimmed());
    return v;
}

}  // namespace

TTypedTransform ReadTransformFields(const TTransformFieldTexts& texts)
{
    TTypedTransform t;
    // Read in the order of the fields, so with several bad texts the first one is reported.
    t.DxMm = ReadNumber(texts.DxMm, 0);
    t.DyMm = ReadNumber(texts.DyMm, 0);
    t.ScaleXPercent = ReadNumber(texts.ScaleXPercent, 100);
    t.ScaleYPercent = ReadNumber(texts.ScaleYPercent, 100);
    t.AngleDeg = ReadNumber(texts.AngleDeg, 0);
    return t;
}

QString ShapeTurnQuestion()
{
    return QString::fromUtf8("Овалы и прямоугольники при повороте исказятся. Превратить их в многоугольники?");
}

QString ConvertedShapesNote(const TTransformOutcome& outcome)
{
    QStringList parts;
    if (outcome.Rectangles > 0)
        parts << QString::fromUtf8("прямоугольников: %1").arg(outcome.Rectangles);
    if (outcome.Ovals > 0)
        parts << QString::fromUtf8("овалов: %1").arg(outcome.Ovals);
    if (parts.isEmpty())
        return {};
    return QString::fromUtf8("Превращено в многоугольники — %1.").arg(parts.join(", "));
}

TTransformRun RunTypedTransform(TGisSymbol& symbol, const TGisSelection& selection, const TTransformFieldTexts& texts,
                                std::optional<TTransformCentre> centre,
                                const std::function<std::optional<bool>(const QString&)>& convert)
{
    const TTypedTransform transform = ReadTransformFields(texts);
    if (!centre)
        centre = SelectionMiddle(symbol, selection);
    if (!centre)
        return {};
    TShapeTurn shapes = TShapeTurn::KeepCorners;
    // When this is false both choices give the same result, so the user is not asked.
    if (TurnFlattensShapes(symbol, selection, transform.AngleDeg)) {
        const std::optional<bool> answer = convert(ShapeTurnQuestion());
        if (!answer)
            return {};
        shapes = *answer ? TShapeTurn::AsPolygons : TShapeTurn::KeepCorners;
    }
    const TTransformOutcome outcome = ApplyTypedTransform(symbol, selection, *centre, transform, shapes);
    return TTransformRun{true, ConvertedShapesNote(outcome)};
}
