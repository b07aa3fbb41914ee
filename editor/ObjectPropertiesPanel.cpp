#include "editor/ObjectPropertiesPanel.h"

#include "editor/FocusedWheel.h"
#include "editor/PanelControls.h"
#include "library/SymbolLists.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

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

}  // namespace

TObjectPanel::TObjectPanel(QWidget* column) : QScrollArea(column)
{
    auto* panel = new QFrame;
    panel->setObjectName("panelObjectContent");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 4);
    layout->setSpacing(4);
    layout->addWidget(MakeHeader(panel, "Panel5", "Объект"));

    // The fields, two to a row: caption, then field.
    auto* fields = new QWidget(panel);
    fields->setFixedHeight(178);
    MakeLabel(fields, "Label8", "MinX", 6, 2);
    edMinX = MakeEdit(fields, "edMinX", "", 38, 2, 50, 14);
    MakeLabel(fields, "Label9", "MinY", 94, 2);
    edMinY = MakeEdit(fields, "edMinY", "", 126, 2, 50, 14);
    MakeLabel(fields, "Label10", "MaxX", 6, 20);
    edMaxX = MakeEdit(fields, "edMaxX", "", 38, 20, 50, 14);
    MakeLabel(fields, "Label11", "MaxY", 94, 20);
    edMaxY = MakeEdit(fields, "edMaxY", "", 126, 20, 50, 14);
    MakeLabel(fields, "Label12", "L=", 6, 38);
    edLength = MakeEdit(fields, "edLength", "", 38, 38, 50, 14);
    MakeLabel(fields, "Label13", "W=", 6, 56);
    edWidth = MakeEdit(fields, "edWidth", "", 38, 56, 50, 14);
    MakeLabel(fields, "Label14", "H=", 94, 56);
    edHeight = MakeEdit(fields, "edHeight", "", 126, 56, 50, 14);
    MakeLabel(fields, "Label15", "X=", 6, 74);
    edLeft = MakeEdit(fields, "edLeft", "", 38, 74, 50, 14);
    MakeLabel(fields, "Label16", "Y=", 94, 74);
    edTop = MakeEdit(fields, "edTop", "", 126, 74, 50, 14);
    MakeLabel(fields, "Label7", "Объект", 6, 94);
    edObject = MakeEdit(fields, "edObject", "", 60, 94, 116, 14);
    edObject->setReadOnly(true);
    MakeLabel(fields, "Label17", "Линия", 6, 114);
    MakeLabel(fields, "Label21", "цвет", 56, 114);
    edPenColor = MakeEdit(fields, "edPenColor", "", 84, 114, 92, 14);
    // Right-aligned against its field, so the caption is never cut.
    QLabel* penWidthCaption = MakeLabel(fields, "Label22", "толщина", 36, 132);
    penWidthCaption->move(82 - penWidthCaption->width(), 132);
    edPenWidth = MakeEdit(fields, "edPenWidth", "", 84, 132, 92, 14);
    MakeLabel(fields, "Label18", "Заливка", 6, 150);
    MakeLabel(fields, "Label23", "цвет", 56, 150);
    edBrushColor = MakeEdit(fields, "edBrushColor", "", 84, 150, 92, 14);
    layout->addWidget(fields);

    auto* styleRow = new QHBoxLayout;
    styleRow->setContentsMargins(6, 0, 4, 0);
    auto* styleLabel = new QLabel(U("стиль"), panel);
    styleLabel->setObjectName("Label24");
    styleRow->addWidget(styleLabel);
    cbBrushStyle = new QComboBox(panel);
    cbBrushStyle->setObjectName("cbBrushStyle");
    cbBrushStyle->addItems(BrushStyleNames());
    cbBrushStyle->setCurrentIndex(-1);
    TurnOnlyWhenFocused(cbBrushStyle);
    styleRow->addWidget(cbBrushStyle, 1);
    layout->addLayout(styleRow);

    sPoints = new QTableWidget(100, 3, panel);
    sPoints->setObjectName("sPoints");
    sPoints->horizontalHeader()->hide();
    sPoints->verticalHeader()->hide();
    sPoints->verticalHeader()->setMinimumSectionSize(1);
    sPoints->verticalHeader()->setDefaultSectionSize(16);
    sPoints->setColumnWidth(0, 24);
    sPoints->setColumnWidth(1, 71);
    sPoints->setColumnWidth(2, 67);
    layout->addWidget(sPoints, 1);

    Button4 = new QPushButton(U("Обновить изменения"), panel);
    Button4->setObjectName("Button4");
    Button4->setAutoDefault(false);
    layout->addWidget(Button4);

    // The panel is taller than a short window leaves it. In a scroll area it
    // scrolls there instead of making the whole window grow the moment a
    // stroke is selected.
    QScrollArea* area = this;
    area->setObjectName("panelObject");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);  // takes what is left, asks for nothing
    // but room for all its fields and a few rows of points: where the window
    // is too short for that, the whole right column scrolls instead (one
    // scroll bar, not two nested ones).
    // (The height is set once the panel has the window's font, in BuildLayout.)
    sPoints->setMinimumHeight(100);
    panel->setFixedWidth(column->width());  // the column's width, as without the scroll area
    area->setWidget(panel);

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
    area->hide();
}

void TObjectPanel::Fill(const TObjectPanelValues& values, const TPointGridTexts& points,
                        std::pair<int32_t, int32_t> stroke)
{
    const TObjectPanelValues& v = values;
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
    WriteGrid(sPoints, points);
    // Another stroke starts at its first point; a redraw of the same one
    // (after an edit) keeps the rows the user was looking at.
    if (stroke != ShownStroke) {
        sPoints->scrollToTop();
        sPoints->horizontalScrollBar()->setValue(0);
        ShownStroke = stroke;
    }
}

TObjectPanelTexts TObjectPanel::Texts() const
{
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

    return texts;
}

TPointGridTexts TObjectPanel::Points() const
{
    return ReadGrid(sPoints);
}

void TObjectPanel::SetPoints(const TPointGridTexts& points)
{
    WriteGrid(sPoints, points);
}
