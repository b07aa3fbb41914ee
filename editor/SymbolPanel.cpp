/*
 * Shows the catalogue attributes of one symbol in a form of fixed height and turns the form back
 * into symbol fields. The constructor places the controls at pixel positions and connects their
 * edit signals; after that Fill carries a symbol's values into the controls and ReadInto carries
 * them out again. The panel keeps no reference to the symbol, so the caller decides which one is
 * filled from and written to. Edited links the two directions: user input raises it and Fill
 * lowers it, but ReadInto leaves it alone, so applied values still count as edits until the flag
 * is cleared.
 */
#include "editor/SymbolPanel.h"

#include "render/geometry/Numbers.h"
#include "editor/PanelControls.h"
#include "library/SymbolCommands.h"
#include "library/SymbolLists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace {

// The memo's text as a name: its lines joined by CR LF, composed characters
// (a letter typed with a separate accent is one Windows-1251 character).
std::string NameFromMemoText(QString text)
{
    text = text.normalized(QString::NormalizationForm_C);
    // Each kind of line break is reduced to LF before LF is widened to CR LF. The pairs go first:
    // if lone CRs were replaced before them, "a\r\nb" would become "a\n\nb" and end up with two
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    text.replace(QChar::LineSeparator, QChar(u'\n'));
    text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // toStdString gives UTF-8, so the name leaves here in that encoding and not in Windows-1251.
    return text.toStdString();
}

}  // namespace

TSymbolPanel::TSymbolPanel(QWidget* parent) : QFrame(parent)
{
    TSymbolPanel* panel = this;
    panel->setObjectName("Panel3");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The lowest control, Button3, ends at 304 + 17 = 321, which leaves 8 pixels below it; a
    // control added further down needs a larger height.
    panel->setFixedHeight(329);

    Panel4 = MakeHeader(panel, "Panel4", "Обозначение");
    Panel4->setGeometry(1, 1, 184, 17);

    Label3 = MakeLabel(panel, "Label3", "Наименование", 8, 24);
    Memo1 = Place(new QPlainTextEdit(U("Memo1"), panel), "Memo1", 8, 40, 169, 57);
    Memo1->setTabChangesFocus(true);  // a tab in a name is never wanted; Tab moves to the next field
    Memo1->setFrameStyle(QFrame::NoFrame);
    Label4 = MakeLabel(panel, "Label4", "Вид обозначений", 8, 104);
    ComboBox1 = MakeCombo(panel, "ComboBox1", 8, 120, 169, false);
    ComboBox1->addItems(SymbolKindNames());
    ComboBox1->setCurrentIndex(0);

    Label5 = MakeLabel(panel, "Label5", "Длинна", 8, 144);
    Edit3 = MakeEdit(panel, "Edit3", "Edit3", 104, 144, 73, 14);
    Label6 = MakeLabel(panel, "Label6", "Высота", 8, 163);
    Edit4 = MakeEdit(panel, "Edit4", "Edit4", 104, 163, 73, 14);
    Label25 = MakeLabel(panel, "Label25", "Код", 8, 182);
    Edit1 = MakeEdit(panel, "Edit1", "Edit1", 104, 182, 73, 14);
    // The flat "Код записи" button lies over the "Код" label and hides it.
    SpeedButton3 = Place(new QToolButton(panel), "SpeedButton3", 5, 177, 64, 22);
    SpeedButton3->setText(U("Код записи"));
    SpeedButton3->setToolTip(U("Присвоить код записи"));
    SpeedButton3->setAutoRaise(true);
    // A flat button may paint no background of its own, so the fill is what covers the label, and
    // raise() keeps the button on top of it.
    SpeedButton3->setAutoFillBackground(true);
    SpeedButton3->raise();
    // Designed 64 wide for a narrower typeface; never cut its caption.
    const int captionWidth = SpeedButton3->fontMetrics().horizontalAdvance(SpeedButton3->text()) + 10;
    // The width is held between 64 and 96: a caption of 58 pixels plus 10 gives 68. From x = 5 the
    // widest button ends at 101, just short of Edit1 at 104.
    SpeedButton3->resize(std::max(64, std::min(captionWidth, 96)), 22);
    Label26 = MakeLabel(panel, "Label26", "Номер", 8, 201);
    Edit2 = MakeEdit(panel, "Edit2", "Edit2", 104, 201, 73, 14);
    Label29 = MakeLabel(panel, "Label29", "Группа", 8, 220);
    cbGroup = MakeCombo(panel, "cbGroup", 8, 236, 169, false);
    cbGroup->addItems(SymbolGroupNames());
    // No group is chosen until Fill runs, whereas the kind starts on its first item.
    cbGroup->setCurrentIndex(-1);
    Label27 = MakeLabel(panel, "Label27", "Масштаб (от)", 8, 263);
    Edit5 = MakeEdit(panel, "Edit5", "Edit5", 104, 263, 73, 14);
    Label28 = MakeLabel(panel, "Label28", "Масштаб (до)", 8, 282);
    Edit6 = MakeEdit(panel, "Edit6", "Edit6", 104, 282, 73, 14);
    Button3 = MakeButton(panel, "Button3", "Обновить изменения", 7, 304, 170, 17);

    // Only what the user does marks the panel; filling it clears the mark.
    const auto edited = [this] { Edited = true; };
    // textEdited and activated are sent for user input and not for setText or setCurrentIndex, so
    // Fill does not trigger them.
    for (QLineEdit* field : NumberFields())
        connect(field, &QLineEdit::textEdited, this, edited);
    // The memo is watched through its document's modified state, which setPlainText resets. The
    // signal comes when that state changes, not at each key, so clearing Edited without resetting
    // the document leaves further typing in the memo unmarked. A change back to unmodified, as by
    // undo, is ignored because other fields may still hold edits.
    connect(Memo1->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (modified)
            Edited = true;
    });
    connect(ComboBox1, &QComboBox::activated, this, edited);
    connect(cbGroup, &QComboBox::activated, this, edited);
}

void TSymbolPanel::Fill(const TGisSymbol& symbol)
{
    // Names keep CR LF between lines; the memo shows plain line breaks.
    QString name = SymbolNameText(symbol);
    name.replace("\r\n", "\n");
    Memo1->setPlainText(name);
    // A kind beyond the list selects nothing instead of a wrong item: with three kinds, 7 gives
    // -1. The group below is checked at both ends, as it can be negative.
    ComboBox1->setCurrentIndex(symbol.Kind < ComboBox1->count() ? int(symbol.Kind) : -1);
    Edit3->setText(QString::number(symbol.Length));
    Edit4->setText(QString::number(symbol.Height));
    Edit1->setText(QString::number(symbol.Code));
    Edit2->setText(QString::number(symbol.Number));
    cbGroup->setCurrentIndex(symbol.Group >= 0 && symbol.Group < cbGroup->count() ? symbol.Group : -1);
    Edit5->setText(QString::number(symbol.ScaleFrom));
    Edit6->setText(QString::number(symbol.ScaleTo));
    // Cleared last, so nothing a control signals while being filled can leave the mark set.
    Edited = false;
}

void TSymbolPanel::ReadInto(TGisSymbol& symbol) const
{
    // The order of these reads decides what survives a failure: if Edit4 holds no number, the
    // name, kind and length are already stored while the height and all after it keep their old
    // values. A caller that wants all or nothing must read into a copy.
    StoreSymbolName(symbol, NameFromMemoText(Memo1->toPlainText()));
    symbol.Kind = static_cast<uint8_t>(ComboBox1->currentIndex());  // no choice (-1) is 255
    symbol.Length = StrToIntStrict(Edit3->text());
    symbol.Height = StrToIntStrict(Edit4->text());
    symbol.Code = StrToIntStrict(Edit1->text());
    symbol.Number = StrToIntStrict(Edit2->text());
    symbol.Group = cbGroup->currentIndex();
    symbol.ScaleFrom = StrToIntStrict(Edit5->text());
    symbol.ScaleTo = StrToIntStrict(Edit6->text());
}
