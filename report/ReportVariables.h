// Report variables: named text values that a sheet's texts show ("[Name]")
// and its sizes use (in 0.01 mm).
#pragma once

#include "library/GisMapTypes.h"
#include "report/ReportDescription.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

using TReportVariables = QMap<QString, QString>;

// The variables the editor sets before each print.
inline const QString StartPathVariable = QStringLiteral("StartPath");
inline const QString WmfWidthVariable = QStringLiteral("WmfWidth");
inline const QString WmfHeightVariable = QStringLiteral("WmfHeight");
inline const QString SymbolIndexVariable = QStringLiteral("SymbolIndex");
inline const QString SymbolNameVariable = QStringLiteral("SymbolName");
inline const QString SymbolCodeVariable = QStringLiteral("SymbolCode");
inline const QString SymbolNumberVariable = QStringLiteral("SymbolNumber");
inline const QString PrintDateVariable = QStringLiteral("PrintDate");

// The variables of a symbol's preview sheet: the start folder, the size of
// the picture (WmfWidth x WmfHeight, 0.01 mm), the symbol's index, name, code
// and number, and today's date as the sheet's language writes it.
TReportVariables PreviewSheetVariables(const QString& startFolder, int32_t wmfWidth, int32_t wmfHeight, int32_t index,
                                       const TGisSymbol& symbol);

// A date as the sheet shows it: in Russian, the language of its words
// ("15.12.2026"), whatever the user's locale.
QString SheetDate(const QDate& date);

// A folder as "StartPath" shows it: native separators, no trailing
// separator except at a root ("/", "C:\").
QString ReportStartPath(const QString& folder);

// The text with every "[Name]" of a known variable replaced by its value;
// brackets around unknown names stay as written, so a misspelt name shows.
QString SubstituteVariables(const QString& text, const TReportVariables& variables);

// A length in millimetres; nothing when it is not given, names an unknown
// variable, or the variable's value is not a number.
std::optional<double> ResolveLength(const TReportLength& length, const TReportVariables& variables);
