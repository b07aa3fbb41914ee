// Building the controls of the main window. Positions inside the panels are
// the designed pixel positions; the list, the canvas and the right column
// stretch with the window.
#include "TMain.h"

#include "CommandGuard.h"
#include "DrawGrid.h"
#include "FocusedWheel.h"
#include "GuardedConnect.h"
#include "ImageView.h"
#include "SymbolLists.h"
#include "ToolTable.h"
#include "WrapPanel.h"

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
#include <exception>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

template <typename W> W* Place(W* widget, const char* name, int left, int top, int width = -1, int height = -1)
{
    widget->setObjectName(name);
    const QSize hint = widget->sizeHint();
    widget->setGeometry(left, top, width >= 0 ? width : hint.width(), height >= 0 ? height : hint.height());
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top)
{
    return Place(new QLabel(U(text), parent), name, left, top);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height)
{
    auto* b = Place(new QPushButton(U(text), parent), name, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

// Edit fields of the window have no border.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height)
{
    auto* e = Place(new QLineEdit(U(text), parent), name, left, top, width, height);
    e->setFrame(false);
    return e;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);  // a typed value is used, not added to the list
    if (editable)
        c->setCompleter(nullptr);  // and used as typed: "15" must not become the list's "150"
    c->setMaxVisibleItems(15);
    TurnOnlyWhenFocused(c);
    return Place(c, name, left, top, width, 21);
}

// A raised header strip over a panel, as "Обозначение" and "Объект".
QLabel* MakeHeader(QWidget* parent, const char* name, const char* text)
{
    auto* h = new QLabel(U(text), parent);
    h->setObjectName(name);
    h->setAlignment(Qt::AlignCenter);
    h->setFrameStyle(QFrame::Panel | QFrame::Raised);
    h->setFixedHeight(17);
    return h;
}

}  // namespace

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
    column->addWidget(BuildTopPanel());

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
    LoadMapImages();

    ConnectGuarded(this, BtnLoad, &QPushButton::clicked, &TMain::BtnLoadClick);
    ConnectGuarded(this, Button2, &QPushButton::clicked, &TMain::Button2Click);

    ConnectTools();

    ConnectObjectPanel();

    ConnectSymbolPanel();

    ConnectPreviews();

    ConnectPrinting();

    ConnectExport();

    ConnectHistory();

    ConnectZoom();
}

QToolButton* TMain::MakeSpeedButton(QWidget* parent, const char* name, int left, int top)
{
    auto* b = Place(new QToolButton(parent), name, left, top, 25, 25);
    b->setIcon(QIcon(QString(":/icons/%1.svg").arg(QLatin1String(name))));
    b->setIconSize(QSize(19, 19));
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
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

QWidget* TMain::BuildTopPanel()
{
    auto* panel = new TWrapPanel(59);
    Panel1 = panel;
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    BtnLoad = MakeButton(panel, "BtnLoad", "Загрузить", 12, 16, 75, 25);
    Button2 = MakeButton(panel, "Button2", "Сохранить", 100, 16, 75, 25);
    BitBtn4 = MakeButton(panel, "BitBtn4", "Полигон 1", 218, 8, 75, 20);
    BitBtn5 = MakeButton(panel, "BitBtn5", "Полигон 2", 218, 32, 75, 20);
    BitBtn1 = MakeButton(panel, "BitBtn1", "Линия", 306, 8, 75, 20);
    BitBtn3 = MakeButton(panel, "BitBtn3", "Точки", 306, 32, 75, 20);
    BitBtn2 = MakeButton(panel, "BitBtn2", "Печать", 392, 16, 75, 25);

    Label30 = MakeLabel(panel, "Label30", "Масштаб 1:", 485, 11);
    cbScale = MakeCombo(panel, "cbScale", 576, 8, 65, true);
    cbScale->addItems({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    cbScale->setEditText("1");
    Label31 = MakeLabel(panel, "Label31", "Угол поворота", 485, 34);
    cbRotate = MakeCombo(panel, "cbRotate", 576, 31, 65, true);
    cbRotate->addItems({"0", "30", "60", "90", "120", "150", "180", "", ""});
    cbRotate->setEditText("0");

    Label19 = MakeLabel(panel, "Label19", "X=", 664, 12);
    Label1 = MakeLabel(panel, "Label1", "0", 680, 12);
    Label20 = MakeLabel(panel, "Label20", "Y=", 664, 35);
    Label2 = MakeLabel(panel, "Label2", "0", 680, 35);
    Label1->resize(45, Label1->height());
    Label2->resize(45, Label2->height());

    sbSymbolNew = MakeSpeedButton(panel, "sbSymbolNew", 728, 16);
    sbSymbolNew->setToolTip(U("Новое обозначение"));
    sbSymbolDel = MakeSpeedButton(panel, "sbSymbolDel", 753, 16);
    sbSymbolDel->setToolTip(U("Пометить обозначение к удалению или снять пометку"));
    sbObjectNew = MakeSpeedButton(panel, "sbObjectNew", 793, 16);
    sbObjectNew->hide();
    sbObjectDel = MakeSpeedButton(panel, "sbObjectDel", 818, 16);
    sbObjectDel->setToolTip(U("Удалить выбранные объекты"));
    sbObjectFront = MakeSpeedButton(panel, "sbObjectFront", 843, 16);
    sbObjectFront->setToolTip(U("На передний план"));
    sbObjectBack = MakeSpeedButton(panel, "sbObjectBack", 868, 16);
    sbObjectBack->setToolTip(U("На задний план"));
    SpeedButton1 = MakeSpeedButton(panel, "SpeedButton1", 893, 16);
    SpeedButton1->setToolTip(U("Отразить по горизонтали"));
    SpeedButton2 = MakeSpeedButton(panel, "SpeedButton2", 918, 16);
    SpeedButton2->setToolTip(U("Отразить по вертикали"));

    // One button per row of the tool table, 25 pixels apart.
    ToolGroup = new QButtonGroup(this);
    ToolGroup->setExclusive(true);
    int left = 972;
    for (const TToolRow& tool : ToolTable()) {
        QToolButton* b = MakeSpeedButton(panel, tool.Name, left, 16);
        b->setCheckable(true);
        b->setToolTip(U(tool.Hint));
        ToolGroup->addButton(b);
        ToolButtons.push_back(b);
        left += 25;
    }
    // The designer's names of the buttons.
    const auto named = [panel](const char* name) { return panel->findChild<QToolButton*>(name); };
    sbPick = named("sbPick");
    sbEdit = named("sbEdit");
    sbPolygon = named("sbPolygon");
    sbLine = named("sbLine");
    sbSection = named("sbSection");
    sbEllipse = named("sbEllipse");
    sbRectangle = named("sbRectangle");
    ToolButtons.front()->setChecked(true);

    // What moves together when the panel is too narrow for its designed row.
    panel->AddGroup({BtnLoad, Button2});
    panel->AddGroup({BitBtn4, BitBtn5, BitBtn1, BitBtn3, BitBtn2});
    panel->AddGroup({Label30, cbScale, Label31, cbRotate});
    panel->AddGroup({Label19, Label1, Label20, Label2});
    panel->AddGroup({sbSymbolNew, sbSymbolDel});
    panel->AddGroup({sbObjectNew, sbObjectDel, sbObjectFront, sbObjectBack, SpeedButton1, SpeedButton2});
    panel->AddGroup(std::vector<QWidget*>(ToolButtons.begin(), ToolButtons.end()));
    // The view's zoom, after the tools, laid out like the X= / Y= pair.
    ZoomCaption = MakeLabel(panel, "ZoomCaption", "Увеличение", 1160, 12);
    ZoomLabel = MakeLabel(panel, "ZoomLabel", "×10", 1160, 35);
    ZoomLabel->resize(ZoomCaption->width(), ZoomLabel->height());
    for (QLabel* label : {ZoomCaption, ZoomLabel})
        label->setToolTip(U("Ctrl + колесо, Ctrl + «+» / «−»: увеличение; Ctrl + 0: вписать; Ctrl + 1: обычный вид"));
    panel->AddGroup({ZoomCaption, ZoomLabel});
    return panel;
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
    layout->addWidget(BuildSymbolPanel(column), 0, Qt::AlignTop);
    layout->addWidget(BuildObjectPanel(column), 1);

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

QWidget* TMain::BuildSymbolPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    Panel3 = panel;
    panel->setObjectName("Panel3");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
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
    SpeedButton3->setAutoFillBackground(true);
    SpeedButton3->raise();
    // Designed 64 wide for a narrower typeface; never cut its caption.
    const int captionWidth = SpeedButton3->fontMetrics().horizontalAdvance(SpeedButton3->text()) + 10;
    SpeedButton3->resize(std::max(64, std::min(captionWidth, 96)), 22);
    Label26 = MakeLabel(panel, "Label26", "Номер", 8, 201);
    Edit2 = MakeEdit(panel, "Edit2", "Edit2", 104, 201, 73, 14);
    Label29 = MakeLabel(panel, "Label29", "Группа", 8, 220);
    cbGroup = MakeCombo(panel, "cbGroup", 8, 236, 169, false);
    cbGroup->addItems(SymbolGroupNames());
    cbGroup->setCurrentIndex(-1);
    Label27 = MakeLabel(panel, "Label27", "Масштаб (от)", 8, 263);
    Edit5 = MakeEdit(panel, "Edit5", "Edit5", 104, 263, 73, 14);
    Label28 = MakeLabel(panel, "Label28", "Масштаб (до)", 8, 282);
    Edit6 = MakeEdit(panel, "Edit6", "Edit6", 104, 282, 73, 14);
    Button3 = MakeButton(panel, "Button3", "Обновить изменения", 7, 304, 170, 17);
    return panel;
}

QWidget* TMain::BuildObjectPanel(QWidget* parent)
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
    auto* area = new QScrollArea(parent);
    panelObject = area;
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
    panel->setFixedWidth(parent->width());  // the column's width, as without the scroll area
    area->setWidget(panel);
    area->hide();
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
    // The shortcuts act only while the canvas has the focus, so that the
    // same keys keep their meaning in the fields and grids.
    for (const TActionDef& def : defs) {
        auto* action = new QAction(this);
        action->setObjectName(def.Name);
        action->setShortcut(def.Keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ScrollBox1->addAction(action);
        *def.Action = action;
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
