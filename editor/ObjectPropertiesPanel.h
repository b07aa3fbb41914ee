// The object panel, "Объект": the box, size, centre, pen, fill and points of
// the one selected stroke. It builds its controls, fills them from the
// panel's values (editing/ObjectPanel.h) and reads the texts back; the
// window connects them. The panel is a scroll area: it is taller than a
// short window leaves it.
#pragma once

#include "editor/editing/ObjectPanel.h"

#include <QScrollArea>

#include <cstdint>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TObjectPanel : public QScrollArea {
    Q_OBJECT
public:
    // `column` is the right column, whose width the panel takes.
    explicit TObjectPanel(QWidget* column);

    QLineEdit* edMinX = nullptr;  // stroke box
    QLineEdit* edMinY = nullptr;  // stroke box
    QLineEdit* edMaxX = nullptr;  // stroke box
    QLineEdit* edMaxY = nullptr;  // stroke box
    QLineEdit* edLength = nullptr;  // stroke length (read only)
    QLineEdit* edWidth = nullptr;  // box width
    QLineEdit* edHeight = nullptr;  // box height
    QLineEdit* edLeft = nullptr;  // box centre X
    QLineEdit* edTop = nullptr;  // box centre Y
    QLineEdit* edObject = nullptr;  // stroke kind name
    QLineEdit* edPenColor = nullptr;  // pen colour
    QLineEdit* edPenWidth = nullptr;  // pen width
    QLineEdit* edBrushColor = nullptr;  // fill colour
    QComboBox* cbBrushStyle = nullptr;  // fill style
    QTableWidget* sPoints = nullptr;  // the point grid
    QPushButton* Button4 = nullptr;  // "Обновить изменения" of the object panel

    // Shows the values of stroke (symbol, stroke index). Another stroke than
    // the one shown last scrolls the point grid back to its first rows; a
    // refill of the same one (after an edit) keeps the rows in view.
    void Fill(const TObjectPanelValues& values, const TPointGridTexts& points, std::pair<int32_t, int32_t> stroke);
    // No stroke is shown: the next one starts at its first rows.
    void Forget() { ShownStroke = {-1, -1}; }
    TObjectPanelTexts Texts() const;
    TPointGridTexts Points() const;
    void SetPoints(const TPointGridTexts& points);
    // The box, size and centre fields, whose Enter applies the panel.
    std::vector<QLineEdit*> BoxFields() const
    {
        return {edMinX, edMinY, edMaxX, edMaxY, edLength, edWidth, edHeight, edLeft, edTop};
    }

private:
    std::pair<int32_t, int32_t> ShownStroke{-1, -1};
};
