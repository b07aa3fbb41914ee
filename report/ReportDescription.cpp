/*
 * Turns the JSON text of a sheet into a TReportDescription, or into one sentence saying why it was
 * refused. LoadReportDescription looks at the file first (there, not a folder, not too large) and
 * passes its bytes to a TParser, which reads the format mark, then the page, then the items in
 * order. The first failure ends the reading: it is recorded in the parser and travels up as false
 * or an empty optional. Keys left out keep the defaults of the description's own structures. The
 * built-in sheet goes through the same parser and has a hand-made one behind it.
 */
#include "report/ReportDescription.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSizeF>

#include <cmath>

namespace {

// The mark at the root of the JSON; a text without it counts as foreign, not as damaged.
const QString FormatKey = QStringLiteral("glyphsmithReport");
constexpr int FormatVersion = 1;
// Beyond these a value is a mistake, not a sheet.
constexpr double MaxMillimetres = 10000;
constexpr double MaxFontPoints = 1000;

// A problem found while reading the JSON; `Foreign` when the text is not
// a description of ours at all (rather than a damaged one).
struct TProblem {
    // Holds no file name: Refused puts it in a sentence that has one.
    QString Text;
    bool Foreign = false;
};

// Reads one text. Problem and Where are state shared by the methods, and Where keeps its prefix
// after a failure, so each caller makes a new parser for its text.
class TParser {
public:
    std::optional<TReportDescription> Parse(const QByteArray& text);
    // Set whenever Parse returns nothing.
    TProblem Problem;

private:
    // Returns false so that a reader can record the problem and give up in one statement.
    bool Fail(const QString& text, bool foreign = false)
    {
        Problem = {text, foreign};
        return false;
    }
    bool Page(const QJsonValue& value, TReportDescription& d);
    bool Item(const QJsonValue& value, int number, TReportItem& item);
    bool Length(const QJsonObject& o, const QString& key, TReportLength& length, bool required);
    bool Number(const QJsonObject& o, const QString& key, double& value, double min, double max);
    bool Colour(const QJsonObject& o, const QString& key, QColor& colour);
    bool Font(const QJsonValue& value, TReportFont& font);

    QString Where;  // "элемент 3: " while reading items
};

// An absent key is a success that leaves `value` alone, so the caller puts the default there
// beforehand. Both bounds are allowed, and `value` changes only once the number is accepted.
bool TParser::Number(const QJsonObject& o, const QString& key, double& value, double min, double max)
{
    if (!o.contains(key))
        return true;
    const QJsonValue v = o.value(key);
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < min || v.toDouble() > max)
        return Fail(QString("%1\"%2\" должно быть числом от %3 до %4").arg(Where, key).arg(min).arg(max));
    value = v.toDouble();
    return true;
}

// Accepts a number of millimetres or a variable name in brackets. Whether the variable exists is
// not checked here; that shows when the sheet is laid out. An optional length that is absent stays
// unset, which differs from 0.
bool TParser::Length(const QJsonObject& o, const QString& key, TReportLength& length, bool required)
{
    if (!o.contains(key)) {
        if (required)
            return Fail(QString("%1нет \"%2\"").arg(Where, key));
        return true;
    }
    const QJsonValue v = o.value(key);
    // The limit is on the absolute value, so an item may start at -5, left of or above the
    // margins' corner.
    if (v.isDouble() && std::isfinite(v.toDouble()) && std::abs(v.toDouble()) <= MaxMillimetres) {
        length = TReportLength::Mm(v.toDouble());
        return true;
    }
    const QString text = v.toString().trimmed();
    // One pair of brackets around something: "[]" is too short, and "[A][B]" has brackets inside.
    // For "[WmfWidth]", 10 characters long, mid(1, 8) gives the name WmfWidth.
    if (v.isString() && text.size() > 2 && text.startsWith('[') && text.endsWith(']') &&
        !text.mid(1, text.size() - 2).contains('[') && !text.mid(1, text.size() - 2).contains(']')) {
        length = TReportLength::Var(text.mid(1, text.size() - 2).trimmed());
        return true;
    }
    return Fail(QString("%1\"%2\" должно быть числом миллиметров (до %3) или именем переменной в скобках, "
                        "например \"[WmfWidth]\"")
                    .arg(Where, key)
                    .arg(MaxMillimetres));
}

// An absent key leaves the colour as it was: black for "color", invalid for "fill", which the
// painter takes as not filled.
bool TParser::Colour(const QJsonObject& o, const QString& key, QColor& colour)
{
    if (!o.contains(key))
        return true;
    // A value that is not a string becomes an empty one here and gives an invalid colour; the test
    // below refuses it together with misspelt colours.
    const QColor c = QColor::fromString(o.value(key).toString());
    if (!o.value(key).isString() || !c.isValid())
        return Fail(QString("%1\"%2\" должно быть цветом вида \"#rrggbb\"").arg(Where, key));
    colour = c;
    return true;
}

// Each key is optional by itself: {"bold": true} gives the default family and size in bold.
bool TParser::Font(const QJsonValue& value, TReportFont& font)
{
    if (value.isUndefined())
        return true;
    if (!value.isObject())
        return Fail(Where + "\"font\" должно быть объектом");
    const QJsonObject o = value.toObject();
    if (o.contains("family")) {
        if (!o.value("family").isString() || o.value("family").toString().trimmed().isEmpty())
            return Fail(Where + "\"family\" должно быть названием шрифта");
        font.Family = o.value("family").toString().trimmed();
    }
    if (!Number(o, "size", font.Size, 1, MaxFontPoints))
        return false;
    // Pairs each key with the field it sets, so both flags share one strict check: 1 or "true" in
    // place of true is refused.
    for (const auto& [key, flag] :
         {std::pair{QStringLiteral("bold"), &font.Bold}, {QStringLiteral("italic"), &font.Italic}}) {
        if (!o.contains(key))
            continue;
        if (!o.value(key).isBool())
            return Fail(QString("%1\"%2\" должно быть true или false").arg(Where, key));
        *flag = o.value(key).toBool();
    }
    return true;
}

// Overrides only what the page object gives. Size, orientation and margins must all be known
// before the check at the end, which compares them with each other.
bool TParser::Page(const QJsonValue& value, TReportDescription& d)
{
    if (value.isUndefined())
        return true;
    if (!value.isObject())
        return Fail("\"page\" должно быть объектом");
    const QJsonObject o = value.toObject();
    // Number puts this in front of its messages; the texts written out below carry the prefix
    // themselves where they have one.
    Where = QStringLiteral("page: ");
    const QJsonValue size = o.value("size");
    if (size.isString()) {
        static const std::pair<const char*, QPageSize::PageSizeId> names[] = {
            {"A3", QPageSize::A3}, {"A4", QPageSize::A4},         {"A5", QPageSize::A5},      {"B4", QPageSize::B4},
            {"B5", QPageSize::B5}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
        bool found = false;
        for (const auto& [name, id] : names) {
            if (size.toString().compare(name, Qt::CaseInsensitive) == 0) {
                d.PageSize = QPageSize(id);
                found = true;
            }
        }
        if (!found)
            return Fail(QString("неизвестный размер листа \"%1\" (A3, A4, A5, B4, B5, Letter, Legal или "
                                "{\"width\": мм, \"height\": мм})")
                            .arg(size.toString()));
    } else if (size.isObject()) {
        double w = 0, h = 0;
        const QJsonObject s = size.toObject();
        if (!s.contains("width") || !s.contains("height"))
            return Fail("page: у \"size\" нужны \"width\" и \"height\" в миллиметрах");
        if (!Number(s, "width", w, 10, 5000) || !Number(s, "height", h, 10, 5000))
            return false;
        // ExactMatch keeps the size as given, where a looser policy could swap it for a standard
        // size close to it.
        d.PageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else if (!size.isUndefined()) {
        return Fail("page: \"size\" должно быть названием размера или объектом");
    }
    const QString orientation = o.value("orientation").toString("portrait");
    if (orientation == "portrait")
        d.Orientation = QPageLayout::Portrait;
    else if (orientation == "landscape")
        d.Orientation = QPageLayout::Landscape;
    else
        return Fail("page: \"orientation\" должно быть \"portrait\" или \"landscape\"");
    const QJsonValue margins = o.value("margins");
    if (margins.isDouble()) {
        double m = 0;
        // Reads the same value again through Number for its range check; `m` then serves all four
        // sides.
        if (!Number(o, "margins", m, 0, 1000))
            return false;
        d.Margins = QMarginsF(m, m, m, m);
    } else if (margins.isObject()) {
        const QJsonObject m = margins.toObject();
        // Starts from the margins already set, so sides left out keep them: {"left": 20} gives 20
        // on the left and 10 on the others.
        double l = d.Margins.left(), t = d.Margins.top(), r = d.Margins.right(), b = d.Margins.bottom();
        if (!Number(m, "left", l, 0, 1000) || !Number(m, "top", t, 0, 1000) || !Number(m, "right", r, 0, 1000) ||
            !Number(m, "bottom", b, 0, 1000))
            return false;
        d.Margins = QMarginsF(l, t, r, b);
    } else if (!margins.isUndefined()) {
        return Fail("page: \"margins\" должно быть числом миллиметров или объектом с left, top, right, bottom");
    }
    // Page sizes are given upright, so landscape swaps the sides before comparing: A4 becomes 297
    // x 210, and top and bottom margins of 105 each are refused. Equality is refused too, as it
    // leaves an area of no height or width.
    QSizeF sheet = d.PageSize.size(QPageSize::Millimeter);
    if (d.Orientation == QPageLayout::Landscape)
        sheet.transpose();
    if (d.Margins.left() + d.Margins.right() >= sheet.width() || d.Margins.top() + d.Margins.bottom() >= sheet.height())
        return Fail("page: поля не оставляют места на листе");
    Where.clear();
    return true;
}

// Reads what belongs to the type first, then the lengths, colours and line width common to the
// types. `number` counts from 1 and serves the messages only.
bool TParser::Item(const QJsonValue& value, int number, TReportItem& item)
{
    Where = QString("элемент %1: ").arg(number);
    if (!value.isObject())
        return Fail(Where + "должен быть объектом");
    const QJsonObject o = value.toObject();
    const QString type = o.value("type").toString();
    if (type == "text") {
        item.Type = TReportItemType::Text;
        if (!o.value("text").isString())
            return Fail(Where + "нет текста \"text\"");
        item.Text = o.value("text").toString();
        if (!Font(o.value("font"), item.Font))
            return false;
        const QString align = o.value("align").toString("left");
        if (align == "left")
            item.Align = Qt::AlignLeft;
        else if (align == "center")
            item.Align = Qt::AlignHCenter;
        else if (align == "right")
            item.Align = Qt::AlignRight;
        else
            return Fail(Where + "\"align\" должно быть \"left\", \"center\" или \"right\"");
    } else if (type == "picture") {
        item.Type = TReportItemType::Picture;
        // Only the name is checked. The file is opened at layout, so a missing picture does not
        // make the description invalid.
        item.File = o.value("file").toString().trimmed();
        if (item.File.isEmpty())
            return Fail(Where + "нет имени файла рисунка \"file\"");
    } else if (type == "line") {
        item.Type = TReportItemType::Line;
    } else if (type == "rectangle") {
        item.Type = TReportItemType::Rectangle;
    } else {
        return Fail(QString("%1неизвестный тип \"%2\" (text, picture, line или rectangle)").arg(Where, type));
    }
    // A rectangle has no size of its own to fall back on. Text may leave out its box size, and a
    // picture then takes the size stored in its file.
    const bool box = item.Type == TReportItemType::Rectangle;
    if (!Length(o, "x", item.X, true) || !Length(o, "y", item.Y, true) || !Length(o, "width", item.Width, box) ||
        !Length(o, "height", item.Height, box))
        return false;
    // The second end is demanded of lines alone; for other types these keys are not looked at.
    if (item.Type == TReportItemType::Line && (!Length(o, "x2", item.X2, true) || !Length(o, "y2", item.Y2, true)))
        return false;
    if (!Colour(o, "color", item.Color) || !Colour(o, "fill", item.Fill) ||
        !Number(o, "lineWidth", item.LineWidth, 0, 100))
        return false;
    Where.clear();
    return true;
}

// The checks run from "not ours" to "ours but damaged", since the two lead to different messages.
// A byte order mark, three bytes in UTF-8, is cut off before anything else so that it does not
// hide the opening brace.
std::optional<TReportDescription> TParser::Parse(const QByteArray& text)
{
    // Another program's report is binary: zero bytes, or not starting the
    // way a JSON object does.
    QByteArray body = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    // Used for the test of the first character only. The untrimmed body is what gets parsed, so an
    // error position still counts leading blanks and line breaks.
    const QByteArray trimmed = body.trimmed();
    if (body.contains('\0') || !trimmed.startsWith('{')) {
        Fail("это не текст JSON (возможно, отчёт другой программы)", true);
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        Fail(QString("ошибка JSON в позиции %1: %2").arg(error.offset).arg(error.errorString()));
        return std::nullopt;
    }
    // The text began with a brace and parsed without error, so the root is an object.
    const QJsonObject root = doc.object();
    if (!root.contains(FormatKey)) {
        Fail(QString("нет отметки формата \"%1\"").arg(FormatKey), true);
        return std::nullopt;
    }
    // toInt gives -1 for a string or a fraction, so "1" in quotes is refused just as version 2 is.
    if (root.value(FormatKey).toInt(-1) != FormatVersion) {
        Fail(QString("версия формата %1 не поддерживается (читается версия %2)")
                 .arg(root.value(FormatKey).toVariant().toString())
                 .arg(FormatVersion),
             true);
        return std::nullopt;
    }
    TReportDescription d;
    d.Title = root.value("title").toString();
    if (!Page(root.value("page"), d))
        return std::nullopt;
    // The list must be there but may be empty, which gives a blank sheet.
    if (!root.value("items").isArray()) {
        Fail("нет списка элементов \"items\"");
        return std::nullopt;
    }
    const QJsonArray items = root.value("items").toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        TReportItem item;
        // One bad item refuses the whole description; no partly read sheet is returned.
        if (!Item(items[i], int(i + 1), item))
            return std::nullopt;
        d.Items.push_back(std::move(item));
    }
    return d;
}

// Both strings go to a single arg call, which replaces the placeholders in one pass, so a file
// name containing "%2" appears as it is.
TReportLoad Refused(const QString& name, const TProblem& problem)
{
    TReportLoad load;
    load.Status = TReportLoad::TStatus::Refused;
    load.Message = problem.Foreign ? QString("Файл %1 не является описанием листа: %2.").arg(name, problem.Text)
                                   : QString("Описание листа %1 повреждено: %2.").arg(name, problem.Text);
    return load;
}

// A last resort should the shipped sheet ever fail to parse: the picture
// at its size and the start folder.
TReportDescription MinimalSheet()
{
    TReportDescription d;
    d.Orientation = QPageLayout::Landscape;
    d.Margins = QMarginsF(5, 5, 5, 5);
    TReportItem picture;
    picture.Type = TReportItemType::Picture;
    // A relative name, looked up in the folder of the TReportPictures used for the layout.
    picture.File = QStringLiteral("line.wmf");
    picture.X = picture.Y = TReportLength::Mm(0);
    // The size follows the variables of the caller; if one of them has no value, layout leaves the
    // picture out.
    picture.Width = TReportLength::Var(QStringLiteral("WmfWidth"));
    picture.Height = TReportLength::Var(QStringLiteral("WmfHeight"));
    d.Items.push_back(picture);
    return d;
}

}  // namespace

// `problem` may be null, and is left untouched on success.
std::optional<TReportDescription> ParseReportDescription(const QByteArray& text, QString* problem)
{
    TParser parser;
    std::optional<TReportDescription> d = parser.Parse(text);
    if (!d && problem)
        *problem = parser.Problem.Text;
    return d;
}

// Built at the first call and kept until the program ends, so callers may hold the reference and
// pointers to its items.
const TReportDescription& DefaultReportDescription()
{
    // The sheet shipped as resources/examples/Untitled.frf, compiled in.
    static const TReportDescription sheet = [] {
        QFile file(QStringLiteral(":/report/Untitled.frf"));
        if (file.open(QIODevice::ReadOnly)) {
            if (std::optional<TReportDescription> d = ParseReportDescription(file.readAll(), nullptr))
                return *d;
        }
        return MinimalSheet();
    }();
    return sheet;
}

// The cheap checks on the path come before the file is opened, and each has its own message.
// Nothing is thrown for a bad file here: the outcome is in Status.
TReportLoad LoadReportDescription(const QString& path, const QString& displayName)
{
    const QString name = displayName.isEmpty() ? path : displayName;
    const QFileInfo info(path);
    // A default TReportLoad is already Missing with an empty message.
    if (!info.exists())
        return {};
    // Marked foreign to get the wording "is not a sheet description" instead of "is damaged".
    if (info.isDir())
        return Refused(name, {QStringLiteral("это папка, а не файл"), true});
    if (info.size() > MaxReportFileBytes)
        return Refused(name, {QString("он слишком велик (%1 байт; описание листа не больше %2 байт)")
                                  .arg(info.size())
                                  .arg(MaxReportFileBytes),
                              true});
    QFile file(path);
    // Does not go through Refused, because failing to open says nothing about the contents.
    if (!file.open(QIODevice::ReadOnly)) {
        TReportLoad load;
        load.Status = TReportLoad::TStatus::Refused;
        load.Message = QString("Файл %1 не открывается: %2.").arg(name, file.errorString());
        return load;
    }
    // Bounded even if the file grew after the size was checked.
    const QByteArray text = file.read(MaxReportFileBytes + 1);
    // One byte more than the limit was asked for, so getting it proves the file is too large;
    // exactly MaxReportFileBytes still passes.
    if (text.size() > MaxReportFileBytes)
        return Refused(name,
                       {QString("он слишком велик (описание листа не больше %1 байт)").arg(MaxReportFileBytes), true});
    TParser parser;
    std::optional<TReportDescription> d = parser.Parse(text);
    if (!d)
        return Refused(name, parser.Problem);
    TReportLoad load;
    load.Status = TReportLoad::TStatus::Loaded;
    load.Description = std::move(d);
    return load;
}
