// The object panel: its refresh and the apply command. The texts and the
// arithmetic are in ObjectPanel.h; here the widgets are read and written.
#include "TMain.h"

#include "FieldHook.h"
#include "GuardedConnect.h"
#include "Numbers.h"
#include "ObjectPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Column 0 and the header row are fixed: the row number is shown, never
// edited or selected.
QTableWidgetItem* NumberItem(int number, const QBrush& face)
{
    auto* item = new QTableWidgetItem(QString::number(number));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(face);
    return item;
}

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// The grid's table rows are its point rows: the header row is the table's
// header, so it stays in view while the points scroll.
TPointGridTexts ReadGrid(const QTableWidget* grid)
{
    TPointGridTexts texts(std::size_t(grid->rowCount()));
    for (int r = 0; r < grid->rowCount(); ++r)
        texts[std::size_t(r)] = {CellText(grid, r, 1), CellText(grid, r, 2)};
    return texts;
}

// The number column is as wide as its largest number needs (24 pixels hold
// two digits); X and Y give up the difference, so that the three columns keep
// the grid's width and no sideways scrolling comes in.
void FitNumberColumn(QTableWidget* grid)
{
    const int designed = 24;
    const QString widest = QString::number(std::max(grid->rowCount() - 1, 0));
    const int needed = grid->fontMetrics().horizontalAdvance(widest) + 10;
    const int extra = std::max(needed - designed, 0);
    grid->setColumnWidth(0, designed + extra);
    grid->setColumnWidth(1, 71 - extra / 2);
    grid->setColumnWidth(2, 67 - (extra - extra / 2));
}

void WriteGrid(QTableWidget* grid, const TPointGridTexts& texts)
{
    const int oldRows = grid->rowCount();
    grid->setRowCount(int(texts.size()));
    const QBrush face = grid->palette().button();
    for (int r = 0; r < int(texts.size()); ++r) {
        if (r >= oldRows || !grid->item(r, 0))
            grid->setItem(r, 0, NumberItem(r, face));
        SetCellText(grid, r, 1, texts[std::size_t(r)].X);
        SetCellText(grid, r, 2, texts[std::size_t(r)].Y);
    }
    FitNumberColumn(grid);
}

// Converts the field first: a field that is not a number raises the
// conversion error and no dialog opens.
bool ChooseFieldColor(TUserPrompts& prompts, QLineEdit* field)
{
    const TColor initial = StrToIntStrict(field->text());
    const std::optional<TColor> chosen = prompts.ChooseColor(initial);
    if (!chosen)
        return false;
    field->setText(QString::number(*chosen));
    return true;
}

}  // namespace

void TMain::ConnectObjectPanel()
{
    sPoints->setHorizontalHeaderLabels({QString::fromUtf8("№"), "X", "Y"});
    sPoints->horizontalHeader()->show();
    sPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sPoints->horizontalHeader()->setHighlightSections(false);
    sPoints->horizontalHeader()->setMinimumSectionSize(1);
    sPoints->horizontalHeader()->setFixedHeight(sPoints->verticalHeader()->defaultSectionSize());
    sPoints->setColumnWidth(0, 24);
    sPoints->setColumnWidth(1, 71);
    sPoints->setColumnWidth(2, 67);
    sPoints->setSelectionMode(QAbstractItemView::ContiguousSelection);
    sPoints->setSelectionBehavior(QAbstractItemView::SelectItems);
    sPoints->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    WriteGrid(sPoints, TPointGridTexts(kMinPointGridRows));

    ConnectGuarded(this, Button4, &QPushButton::clicked, &TMain::Button4Click);
    ConnectGuarded(this, cbBrushStyle, &QComboBox::activated, &TMain::cbBrushStyleClick);

    const auto hook = [this](QLineEdit* field, void (TMain::*keyUp)(int), void (TMain::*dblClick)()) {
        field->installEventFilter(new TFieldHook(
            field, [this, keyUp](int key) { Guard([&] { (this->*keyUp)(key); }); },
            dblClick ? std::function<void()>([this, dblClick] { Guard([&] { (this->*dblClick)(); }); })
                     : std::function<void()>()));
    };
    hook(edPenColor, &TMain::edPenColorKeyUp, &TMain::edPenColorDblClick);
    hook(edPenWidth, &TMain::edPenColorKeyUp, nullptr);
    hook(edBrushColor, &TMain::edPenColorKeyUp, &TMain::edBrushColorDblClick);
    for (QLineEdit* field : {edMinX, edMinY, edMaxX, edMaxY, edLength, edWidth, edHeight, edLeft, edTop})
        hook(field, &TMain::edLeftKeyUp, nullptr);

    ConnectObjectCommands();
    ShowObjectProperties();  // nothing is selected yet: the object commands start disabled
}

void TMain::ShowObjectProperties()
{
    const bool one = Document.Selection.Items.size() == 1;
    panelObject->setVisible(one);
    sbObjectFront->setEnabled(one);
    sbObjectBack->setEnabled(one);
    sbObjectDel->setEnabled(!Document.Selection.Empty());
    const TGisStroke* stroke = one ? Document.SelectedStroke() : nullptr;
    if (!stroke) {
        PointGridStroke = {-1, -1};
        return;
    }

    const TObjectPanelValues v = ObjectPanelValues(*stroke);
    if (v.KindName)
        edObject->setText(*v.KindName);
    edMinX->setText(v.MinX);
    edMinY->setText(v.MinY);
    edMaxX->setText(v.MaxX);
    edMaxY->setText(v.MaxY);
    edPenColor->setText(v.PenColor);
    edPenWidth->setText(v.PenWidth);
    edLength->setText(v.Length);
    edWidth->setText(v.Width);
    edHeight->setText(v.Height);
    edLeft->setText(v.Left);
    edTop->setText(v.Top);
    edBrushColor->setText(v.BrushColor);
    cbBrushStyle->setCurrentIndex(v.BrushStyleIndex);
    WriteGrid(sPoints, PointGridTexts(*stroke));
    // Another stroke starts at its first point; a redraw of the same one
    // (after an edit) keeps the rows the user was looking at.
    const std::pair<int32_t, int32_t> shown{Document.Selection.Items[0].SymbolIndex,
                                            Document.Selection.Items[0].StrokeIndex};
    if (shown != PointGridStroke) {
        sPoints->scrollToTop();
        sPoints->horizontalScrollBar()->setValue(0);
        PointGridStroke = shown;
    }
}

void TMain::Button4Click()
{
    TEditScope edit(Document, QStringLiteral("изменение объекта"));
    if (panelObject->isHidden())
        return;
    TGisStroke* stroke = Document.SelectedStroke();
    if (!stroke)
        return;
    TObjectPanelTexts texts;
    texts.PenColor = edPenColor->text();
    texts.PenWidth = edPenWidth->text();
    texts.BrushColor = edBrushColor->text();
    texts.BrushStyleIndex = cbBrushStyle->currentIndex();
    texts.MinX = edMinX->text();
    texts.MinY = edMinY->text();
    texts.MaxX = edMaxX->text();
    texts.MaxY = edMaxY->text();
    texts.Left = edLeft->text();
    texts.Top = edTop->text();
    texts.Width = edWidth->text();
    texts.Height = edHeight->text();

    TPointGridTexts grid = ReadGrid(sPoints);
    try {
        ApplyObjectPanel(*stroke, texts, grid);
    } catch (...) {
        // Cells rewritten before the error stay rewritten.
        WriteGrid(sPoints, grid);
        throw;
    }
    RefreshAfterEdit({.Box = true, .View = true, .ObjectPanel = true});
}

void TMain::cbBrushStyleClick()
{
    Button4Click();
}

void TMain::edPenColorKeyUp(int key)
{
    if (IsEnterKey(key)) {
        Button4Click();
        FieldApplied();
    }
}

void TMain::edLeftKeyUp(int key)
{
    if (IsEnterKey(key)) {
        Button4Click();
        FieldApplied();
    }
}

void TMain::edPenColorDblClick()
{
    if (ChooseFieldColor(Prompts, edPenColor))
        Button4Click();
}

void TMain::edBrushColorDblClick()
{
    if (ChooseFieldColor(Prompts, edBrushColor))
        Button4Click();
}
