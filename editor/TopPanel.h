// The window's top panel: the file and preview buttons, the preview's scale
// and angle, the mouse position, the symbol and object command buttons, the
// tool buttons (one per row of ToolTable.h) and the zoom. It builds its
// controls; the window connects them.
#pragma once

#include "editor/WrapPanel.h"

#include <cstdint>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class TTopPanel : public TWrapPanel {
    Q_OBJECT
public:
    explicit TTopPanel(QWidget* parent = nullptr);

    QPushButton* BtnLoad = nullptr;  // "Загрузить"
    QPushButton* Button2 = nullptr;  // "Сохранить"
    QPushButton* BitBtn4 = nullptr;  // "Полигон 1": area preview
    QPushButton* BitBtn5 = nullptr;  // "Полигон 2": area preview, second figure
    QPushButton* BitBtn1 = nullptr;  // "Линия": line preview
    QPushButton* BitBtn3 = nullptr;  // "Точки": point preview
    QPushButton* BitBtn2 = nullptr;  // "Печать"
    QLabel* Label30 = nullptr;  // "Масштаб 1:"
    QComboBox* cbScale = nullptr;  // preview scale
    QLabel* Label31 = nullptr;  // "Угол поворота"
    QComboBox* cbRotate = nullptr;  // preview angle
    QLabel* Label19 = nullptr;  // "X="
    QLabel* Label1 = nullptr;  // mouse X in symbol units
    QLabel* Label20 = nullptr;  // "Y="
    QLabel* Label2 = nullptr;  // mouse Y in symbol units
    QToolButton* sbSymbolNew = nullptr;  // new symbol
    QToolButton* sbSymbolDel = nullptr;  // mark / unmark the symbol as deleted
    QToolButton* sbObjectNew = nullptr;  // hidden, kept for its place
    QToolButton* sbObjectDel = nullptr;  // delete the selected strokes
    QToolButton* sbObjectFront = nullptr;  // bring to front
    QToolButton* sbObjectBack = nullptr;  // send to back
    QToolButton* SpeedButton1 = nullptr;  // mirror horizontally
    QToolButton* SpeedButton2 = nullptr;  // mirror vertically
    QToolButton* sbPick = nullptr;  // tool: pick, move, resize, rotate
    QToolButton* sbEdit = nullptr;  // tool: move vertices
    QToolButton* sbPolygon = nullptr;  // tool: polygon
    QToolButton* sbLine = nullptr;  // tool: polyline
    QToolButton* sbSection = nullptr;  // tool: segment
    QToolButton* sbEllipse = nullptr;  // tool: oval
    QToolButton* sbRectangle = nullptr;  // tool: rectangle
    QButtonGroup* ToolGroup = nullptr;  // the tools, exactly one down
    std::vector<QToolButton*> ToolButtons;  // one per row of ToolTable(), in its order
    QLabel* ZoomCaption = nullptr;  // "Увеличение"
    QLabel* ZoomLabel = nullptr;  // "×10": times the real size

    // The mouse position in symbol units.
    void ShowMousePosition(int32_t x, int32_t y);
};
