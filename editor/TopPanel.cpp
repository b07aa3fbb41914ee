/*
 * Builds the panel's controls at fixed pixel positions and registers them as groups that the base
 * class moves when the panel gets narrow. The tool buttons come from ToolTable() and are then
 * looked up by name to fill the named members. Positions and sizes must be final before AddGroup,
 * because it records them as the designed layout. The order of the AddGroup calls is the order in
 * which groups wrap.
 */
#include "editor/TopPanel.h"

#include "editor/PanelControls.h"
#include "editor/editing/ToolTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

TTopPanel::TTopPanel(QWidget* parent) : TWrapPanel(59, parent)
{
    TTopPanel* panel = this;
    setObjectName("Panel1");
    setFrameStyle(QFrame::Panel | QFrame::Raised);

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
    // The width is set by hand to leave room for longer numbers than the initial 0. It also sets
    // the group's right edge: 680 + 45 = 725, so with a margin of 12 the coordinates keep their
    // place from a panel width of 737 on.
    Label1->resize(45, Label1->height());
    Label2->resize(45, Label2->height());

    sbSymbolNew = MakeSpeedButton(panel, "sbSymbolNew", 728, 16);
    sbSymbolNew->setToolTip(U("Новое обозначение"));
    sbSymbolDel = MakeSpeedButton(panel, "sbSymbolDel", 753, 16);
    sbSymbolDel->setToolTip(U("Пометить обозначение к удалению или снять пометку"));
    sbObjectNew = MakeSpeedButton(panel, "sbObjectNew", 793, 16);
    // Though hidden, the button is still listed in its group below, so the group's extent starts
    // at 793 and not at 818. Arrange changes visibility only in optional groups, so the button
    // stays hidden through every resize.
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
    // The first tool stands at 972, the second at 997, the third at 1022. A new table row
    // lengthens the group to the right, towards the zoom labels at 1160.
    int left = 972;
    for (const TToolRow& tool : ToolTable()) {
        QToolButton* b = MakeSpeedButton(panel, tool.Name, left, 16);
        b->setCheckable(true);
        b->setToolTip(U(tool.Hint));
        // No id is passed, so QButtonGroup gives out negative ids of its own. A tool's row in the
        // table is its index in ToolButtons, not its button id.
        ToolGroup->addButton(b);
        ToolButtons.push_back(b);
        left += 25;
    }
    // The designer's names of the buttons.
    const auto named = [panel](const char* name) { return panel->findChild<QToolButton*>(name); };
    // findChild gives null for a name that no child has, so these names must match the Name
    // entries of the tool table exactly. Renaming a row there leaves the member null here without
    // any error.
    sbPick = named("sbPick");
    sbEdit = named("sbEdit");
    sbPolygon = named("sbPolygon");
    sbLine = named("sbLine");
    sbSection = named("sbSection");
    sbEllipse = named("sbEllipse");
    sbRectangle = named("sbRectangle");
    // An exclusive group does not check a button by itself, so the first tool is pressed here.
    // This needs at least one row in the tool table, since front() on an empty vector is
    // undefined.
    ToolButtons.front()->setChecked(true);

    // What moves together when the panel is too narrow for its designed row.
    panel->AddGroup({BtnLoad, Button2});
    // Once one group does not fit, it and all the groups added after it leave the designed row,
    // even those that are narrower. Inserting a group therefore changes which controls wrap first.
    panel->AddGroup({BitBtn4, BitBtn5, BitBtn1, BitBtn3, BitBtn2});
    panel->AddGroup({Label30, cbScale, Label31, cbRotate});
    panel->AddGroup({Label19, Label1, Label20, Label2});
    panel->AddGroup({sbSymbolNew, sbSymbolDel});
    panel->AddGroup({sbObjectNew, sbObjectDel, sbObjectFront, sbObjectBack, SpeedButton1, SpeedButton2});
    panel->AddGroup(std::vector<QWidget*>(ToolButtons.begin(), ToolButtons.end()));
    // The view's zoom, after the tools, laid out like the X= / Y= pair. Not
    // part of the designed panel: where it has no room it is left out
    // rather than given a row that would shorten the edit view.
    ZoomCaption = MakeLabel(panel, "ZoomCaption", "Увеличение", 1160, 12);
    ZoomLabel = MakeLabel(panel, "ZoomLabel", "×10", 1160, 35);
    // Widened to the caption's width before AddGroup, so that a longer zoom text than the initial
    // one has room inside the recorded extent.
    ZoomLabel->resize(ZoomCaption->width(), ZoomLabel->height());
    for (QLabel* label : {ZoomCaption, ZoomLabel})
        label->setToolTip(U("Ctrl + колесо, Ctrl + «+» / «−»: увеличение; Ctrl + 0: вписать; Ctrl + 1: обычный вид"));
    panel->AddGroup({ZoomCaption, ZoomLabel}, true);
}

void TTopPanel::ShowMousePosition(int32_t x, int32_t y)
{
    Label1->setText(QString::number(x));
    Label2->setText(QString::number(y));
}
