// The fields of the transform dialog read into a transform, and the note
// that tells the user which strokes a turn made polygons. The dialog only
// shows the fields and the note; the reading is here, tested without it.
#pragma once

#include "render/geometry/Numbers.h"
#include "editor/editing/TypedTransform.h"

#include <QString>

#include <functional>
#include <optional>

// The texts as typed: dX, dY (mm), scale X, scale Y (%), angle (degrees).
struct TTransformFieldTexts {
    QString DxMm;
    QString DyMm;
    QString ScaleXPercent;
    QString ScaleYPercent;
    QString AngleDeg;
};

// Each field read as a decimal number with "." or "," before the
// fraction; an empty field is its default (0 mm, 100 %, 0 degrees). A
// field that is not a finite number throws EConvertError with its text,
// and nothing is applied.
TTypedTransform ReadTransformFields(const TTransformFieldTexts& texts);

// What the dialog asks before a turn that would flatten ovals or
// rectangles, and what it says afterwards of those it made polygons (empty
// when none).
QString ShapeTurnQuestion();
QString ConvertedShapesNote(const TTransformOutcome& outcome);

// The transform command after the dialog: reads the texts (EConvertError
// before anything changes), and when the turn would flatten ovals or
// rectangles asks `convert` (ShapeTurnQuestion): true makes them polygons,
// false keeps their corners, nothing cancels the command. Then applies the
// transform to the selected strokes about `centre`, or the middle of their
// box when none is given. Applied is false when nothing was done (cancelled,
// or no stroke selected); Note is what to tell the user afterwards.
struct TTransformRun {
    bool Applied = false;
    QString Note;
};
TTransformRun RunTypedTransform(TGisSymbol& symbol, const TGisSelection& selection, const TTransformFieldTexts& texts,
                                std::optional<TTransformCentre> centre,
                                const std::function<std::optional<bool>(const QString&)>& convert);
