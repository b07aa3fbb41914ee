/*
 * Builds the table of named texts for a symbol's preview sheet and looks names up in it in two
 * ways: inside a text, where an unknown name stays as written, and as a length, where a failed
 * lookup gives no value. Picture sizes go in as whole hundredths of a millimetre and come out
 * divided by 100.
 */
#include "report/ReportVariables.h"

#include "library/SymbolLists.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

TReportVariables PreviewSheetVariables(const QString& startFolder, int32_t wmfWidth, int32_t wmfHeight, int32_t index,
                                       const TGisSymbol& symbol)
{
    TReportVariables v;
    v[StartPathVariable] = ReportStartPath(startFolder);
    v[WmfWidthVariable] = QString::number(wmfWidth);
    v[WmfHeightVariable] = QString::number(wmfHeight);
    v[SymbolIndexVariable] = QString::number(index);
    v[SymbolNameVariable] = SymbolNameText(symbol);
    v[SymbolCodeVariable] = QString::number(symbol.Code);
    v[SymbolNumberVariable] = QString::number(symbol.Number);
    v[PrintDateVariable] = SheetDate(QDate::currentDate());
    return v;
}

QString SheetDate(const QDate& date)
{
    // The sheet's words are Russian, whatever the user's locale.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, QLocale::ShortFormat);
}

QString ReportStartPath(const QString& folder)
{
    QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
    const QChar sep = QDir::separator();
    // "/" and "C:\" keep their separator; cleanPath already dropped others,
    // but a drive root comes back as "C:" from it.
    if (path.size() == 2 && path[1] == ':')
        return path + sep;
    while (path.size() > 1 && path.endsWith(sep) && !(path.size() == 3 && path[1] == ':'))
        path.chop(1);
    return path;
}

QString SubstituteVariables(const QString& text, const TReportVariables& variables)
{
    // At least one character other than a bracket must stand between the brackets, so "[]" is left
    // alone and "[[SymbolCode]]" with code 101 becomes "[101]".
    static const QRegularExpression name(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString result;
    qsizetype from = 0;
    // Matches are sought in the original text, not in the result, so a value that itself holds
    // brackets is inserted as it is and not expanded again.
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += text.mid(from, m.capturedStart() - from);
        // Spaces inside the brackets are ignored for the lookup, but an unknown name is put back
        // with them.
        const auto found = variables.constFind(m.captured(1).trimmed());
        result += found != variables.constEnd() ? *found : m.captured();
        from = m.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

std::optional<double> ResolveLength(const TReportLength& length, const TReportVariables& variables)
{
    switch (length.Kind) {
    case TReportLength::TKind::None: return std::nullopt;
    case TReportLength::TKind::Millimetres: return length.Millimetres;
    case TReportLength::TKind::Variable: {
        const auto found = variables.constFind(length.Variable);
        if (found == variables.constEnd())
            return std::nullopt;
        bool ok = false;
        const double hundredths = found->trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // "21000" gives 210 mm.
        return hundredths / 100.0;
    }
    }
    return std::nullopt;
}
