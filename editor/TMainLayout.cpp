// Building the controls of the main window. Positions inside the panels are
// the designed pixel positions; the list, the edit view and the right column
// stretch with the window.
#include "editor/TMain.h"

#include "editor/CommandGuard.h"
#include "editor/DrawGrid.h"
#include "editor/FocusedWheel.h"
#include "editor/GuardedConnect.h"
#include "editor/ImageView.h"
#include "editor/ObjectPropertiesPanel.h"
#include "editor/PanelControls.h"
#include "library/SymbolLists.h"
#include "editor/SymbolPanel.h"
#include "editor/editing/ToolTable.h"
#include "editor/TopPanel.h"
#include "editor/WrapPanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <exception>

// Resources compiled into a static library must be registered by hand, or
// the linker drops them.
static void InitEditorResources()
{
    Q_INIT_RESOURCE(resources);
}

void TMain::BuildLayout()
{
    InitEditorResources();
    setObjectName("Main");
    setWindowTitle(U("Редактор примитивов для GIS"));
    setWindowIcon(QIcon(":/icons/glyphsmith.svg"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    FitDesignedSize();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel1 = new TTopPanel;
    column->addWidget(Panel1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    DrawGrid1 = new TDrawGrid(50, 50);
    DrawGrid1->setObjectName("DrawGrid1");
    DrawGrid1->SetColCount(2);
    DrawGrid1->SetRowCount(1);
    // A cell that cannot be painted stays blank: a message box opened from
    // inside a paint would come back with every repaint.
    DrawGrid1->SetDrawCell([this](QPainter& painter, int col, int row, const QRect& rect, bool selected) {
        try {
            DrawGrid1DrawCell(painter, col, row, rect, selected);
        } catch (const std::exception&) {
        }
    });
    ConnectGuarded(this, DrawGrid1, &TDrawGrid::Click, &TMain::DrawGrid1Click);
    PopupMenu1 = new QMenu(DrawGrid1);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction(U("проверка нумерации"));
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction(U("пересортировать"));
    N2->setObjectName("N2");
    DrawGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DrawGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DrawGrid1->viewport()->mapToGlobal(at)); });

    Image1 = new TImageView;
    Image1->setObjectName("Image1");
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidget(Image1);
    ScrollBox1->setWidgetResizable(true);  // the image fills the scroll box
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->setPalette(white);
    ScrollBox1->viewport()->setPalette(white);
    ScrollBox1->viewport()->setAutoFillBackground(true);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName("Splitter1");
    Splitter1->addWidget(DrawGrid1);
    Splitter1->addWidget(ScrollBox1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setCollapsible(0, false);
    Splitter1->setCollapsible(1, false);
    Splitter1->setSizes({129, 1280 - 129 - 186});

    body->addWidget(Splitter1, 1);
    body->addWidget(BuildRightColumn());
    column->addLayout(body, 1);
    setCentralWidget(central);
    auto* objectArea = static_cast<QScrollArea*>(panelObject);
    objectArea->setMinimumHeight(objectArea->widget()->minimumSizeHint().height());

    BuildActions();
    BuildPreciseActions();
    LoadMapImages();

    ConnectGuarded(this, Panel1->BtnLoad, &QPushButton::clicked, &TMain::BtnLoadClick);
    ConnectGuarded(this, Panel1->Button2, &QPushButton::clicked, &TMain::Button2Click);

    ConnectTools();

    ConnectObjectPanel();

    ConnectSymbolPanel();

    ConnectPreviews();

    ConnectPrinting();

    ConnectExport();

    ConnectHistory();

    ConnectZoom();
}

// The designed 1280 x 826, or the screen's free area where that is smaller:
// without a window manager to maximize it the window would reach past the
// bottom of a laptop's screen.
void TMain::FitDesignedSize()
{
    const QSize designed(1280, 826);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(designed);
        return;
    }
    const QRect free = screen->availableGeometry();
    resize(designed.boundedTo(free.size()));
    if (!free.contains(QRect(pos(), designed)))
        move(free.topLeft());
}

QWidget* TMain::BuildRightColumn()
{
    auto* column = new QWidget;
    Panel2 = column;
    column->setObjectName("Panel2");
    column->setFixedWidth(186);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Aligned to the top: while the object panel is hidden the column has
    // room to spare, which would otherwise centre the fixed-height panel.
    Panel3 = new TSymbolPanel(column);
    layout->addWidget(Panel3, 0, Qt::AlignTop);
    panelObject = new TObjectPanel(column);
    layout->addWidget(panelObject, 1);

    // A window shorter than the panels scrolls them; the column widens by the
    // scroll bar while it shows rather than cutting its fields.
    auto* area = new QScrollArea;
    area->setObjectName("Panel2Scroll");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(column);
    area->setFixedWidth(column->width());
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, area, [area, column, bar](int, int maximum) {
        area->setFixedWidth(column->width() + (maximum > 0 ? bar->sizeHint().width() : 0));
    });
    return area;
}

void TMain::BuildActions()
{
    struct TActionDef {
        QAction** Action;
        const char* Name;
        QKeySequence Keys;
    };
    const TActionDef defs[] = {
        {&aCopy, "aCopy", QKeySequence(Qt::CTRL | Qt::Key_C)}, {&aPaste, "aPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {&aKeyTop, "aKeyTop", QKeySequence(Qt::Key_Up)},       {&aKeyBottom, "aKeyBottom", QKeySequence(Qt::Key_Down)},
        {&aKeyLeft, "aKeyLeft", QKeySequence(Qt::Key_Left)},   {&aKeyRight, "aKeyRight", QKeySequence(Qt::Key_Right)},
        {&aDelete, "aDelete", QKeySequence(Qt::Key_Delete)},
    };
    // The shortcuts act only while the edit view has the focus, so that the
    // same keys keep their meaning in the fields and grids.
    for (const TActionDef& def : defs) {
        auto* action = new QAction(this);
        action->setObjectName(def.Name);
        action->setShortcut(def.Keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ScrollBox1->addAction(action);
        *def.Action = action;
    }

    // The list's menu: the exports, the imports, the library's upkeep, then
    // undo and redo. A row without an action is a separator.
    struct TMenuItem {
        QAction** Action;
        const char* Name;
        const char* Text;
    };
    const TMenuItem listItems[] = {
        {&NExportQgis, "NExportQgis", "Экспорт в QGIS…"},
        {&NCatalogue, "NCatalogue", "Каталог в PDF…"},
        {&NExportMapper, "NExportMapper", "Экспорт в Mapper…"},
        {nullptr, nullptr, nullptr},
        {&aImportDrawing, "aImportDrawing", "Импорт рисунка…"},
        {&NImportSymbols, "NImportSymbols", "Импорт символов…"},
        {nullptr, nullptr, nullptr},
        {&NCheck, "NCheck", "Проверка…"},
        {&NCompare, "NCompare", "Сравнить с…"},
        {&NBatchEdit, "NBatchEdit", "Правка знаков…"},
        {&NTable, "NTable", "Таблица символов…"},
    };
    for (const TMenuItem& item : listItems) {
        if (!item.Action) {
            PopupMenu1->addSeparator();
            continue;
        }
        *item.Action = PopupMenu1->addAction(U(item.Text));
        (*item.Action)->setObjectName(item.Name);
    }
    // The drawing's import also answers its key anywhere in the window; the
    // menu shows the key as the action's own.
    aImportDrawing->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    aImportDrawing->setShortcutContext(Qt::WindowShortcut);
    addAction(aImportDrawing);
    NTable->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    NTable->setShortcutContext(Qt::WindowShortcut);
    addAction(NTable);

    // The window's own keys act wherever the focus is.
    struct TWindowAction {
        QAction** Action;
        const char* Name;
        const char* Text;
        QList<QKeySequence> Keys;
    };
    const TWindowAction windowActions[] = {
        {&aUndo, "aUndo", "Отменить", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {&aRedo,
         "aRedo",
         "Повторить",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
    };
    const auto addWindowActions = [this](std::span<const TWindowAction> actions) {
        for (const TWindowAction& def : actions) {
            auto* action = new QAction(U(def.Text), this);
            action->setObjectName(def.Name);
            action->setShortcuts(def.Keys);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
            *def.Action = action;
        }
    };
    addWindowActions(windowActions);

    // The menu shows the keys beside the texts; its items carry no shortcut
    // of their own, so a key is never claimed twice.
    PopupMenu1->addSeparator();
    N3 = PopupMenu1->addAction(U("Отменить") + QChar(u'\t') +
                               QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText));
    N3->setObjectName("N3");
    N4 = PopupMenu1->addAction(U("Повторить") + QChar(u'\t') +
                               QKeySequence(Qt::CTRL | Qt::Key_Y).toString(QKeySequence::NativeText));
    N4->setObjectName("N4");

    const TWindowAction findActions[] = {
        {&aFind, "aFind", "Найти", {QKeySequence(Qt::CTRL | Qt::Key_F)}},
        {&aFindNext, "aFindNext", "", {QKeySequence(Qt::Key_F3)}},
        {&aFindPrevious, "aFindPrevious", "", {QKeySequence(Qt::SHIFT | Qt::Key_F3)}},
    };
    addWindowActions(findActions);
    // The field lies over the top of the list's cells and moves nothing. It
    // belongs to the list, not to the cells' viewport, whose children scroll
    // away with the cells.
    FindField = new QLineEdit(DrawGrid1);
    FindField->setObjectName("FindField");
    FindField->setPlaceholderText(U("Найти"));
    FindField->setClearButtonEnabled(true);
    FindField->hide();

    const TWindowAction zoomActions[] = {
        {&aZoomIn, "aZoomIn", "", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
        {&aZoomOut, "aZoomOut", "", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
        {&aZoomFit, "aZoomFit", "", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {&aZoomDesigned, "aZoomDesigned", "", {QKeySequence(Qt::CTRL | Qt::Key_1)}},
    };
    addWindowActions(zoomActions);
    // Over the scroll box's own frame, not in its layout: shown or hidden,
    // they never change the image's size or the designed view.
    EditViewHScroll = new QScrollBar(Qt::Horizontal, ScrollBox1);
    EditViewHScroll->setObjectName("EditViewHScroll");
    EditViewVScroll = new QScrollBar(Qt::Vertical, ScrollBox1);
    EditViewVScroll->setObjectName("EditViewVScroll");
    for (QScrollBar* bar : {EditViewHScroll, EditViewVScroll}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
    }
}

void TMain::LoadMapImages()
{
    MapImageList.clear();
    for (int i = 0; i < 8; ++i) {
        QImage image(QString(":/mapimages/%1.png").arg(i));
        MapImageList.push_back(image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32));
    }
}
