// The description of a printed sheet: page, margins and the items placed on
// it (text, picture, line, rectangle). It is read from a small JSON file
// (docs/report-format.md), usually "Untitled.frf"; sizes are millimetres or
// variables in 0.01 mm.
#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A position or size: millimetres, or the value of a variable in 0.01 mm
// ("[WmfWidth]"), or not given.
struct TReportLength {
    enum class TKind { None, Millimetres, Variable };
    TKind Kind = TKind::None;
    double Millimetres = 0;
    QString Variable;

    static TReportLength Mm(double mm) { return {TKind::Millimetres, mm, {}}; }
    static TReportLength Var(const QString& name) { return {TKind::Variable, 0, name}; }
    bool IsSet() const { return Kind != TKind::None; }
};

struct TReportFont {
    QString Family = QStringLiteral("DejaVu Sans");
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
};

enum class TReportItemType { Text, Picture, Line, Rectangle };

struct TReportItem {
    TReportItemType Type = TReportItemType::Text;
    // Text, picture, rectangle: the box (from the top-left corner of the
    // area inside the margins, Y down). Line: from (X, Y) to (X2, Y2).
    TReportLength X, Y, Width, Height;
    TReportLength X2, Y2;
    // Text: "[Name]" is replaced by the variable's value.
    QString Text;
    TReportFont Font;
    Qt::Alignment Align = Qt::AlignLeft;
    // Picture: a WMF file, relative names against the folder the caller
    // gives (the editor: the current working folder).
    QString File;
    QColor Color = Qt::black;
    QColor Fill;  // rectangle; invalid: not filled
    double LineWidth = 0.25;  // millimetres; lines and frames
};

struct TReportDescription {
    QString Title;
    QPageSize PageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins = QMarginsF(10, 10, 10, 10);  // millimetres
    std::vector<TReportItem> Items;

    QPageLayout Layout() const { return QPageLayout(PageSize, Orientation, Margins, QPageLayout::Millimeter); }
};

// The sheet used when no description has been loaded or the one named is
// unusable: a title, the symbol's name and code, the start folder and
// "line.wmf" at its real size.
const TReportDescription& DefaultReportDescription();

// The outcome of loading a description file.
struct TReportLoad {
    enum class TStatus { Loaded, Missing, Refused };
    TStatus Status = TStatus::Missing;
    std::optional<TReportDescription> Description;  // when Loaded
    QString Message;  // when Refused: one sentence naming the file
};

// Files larger than this are refused without being read.
constexpr int64_t MaxReportFileBytes = 1024 * 1024;

// Reads the description file. A missing file is Missing (no message); one
// too large, not JSON text (another program's binary report), damaged, or not
// in this format is Refused with the message. `displayName` names the file
// in the message (default: its name as given).
TReportLoad LoadReportDescription(const QString& path, const QString& displayName = {});

// Parses the text of a description; on failure returns nothing and sets
// *problem to what is wrong (without the file name).
std::optional<TReportDescription> ParseReportDescription(const QByteArray& text, QString* problem);
