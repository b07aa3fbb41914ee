// TWrapPanel: a panel of groups of controls placed at fixed pixel positions.
// While the panel is wide enough every group keeps its designed place; in a
// narrower panel the groups that no longer fit move, in their order, onto
// further rows below, so that every control stays on screen.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

// A group's designed horizontal extent in the panel.
struct TPanelGroup {
    int Left = 0;
    int Right = 0;  // one past the last pixel
    // An addition to the designed panel: it never takes a row of its own,
    // so it never moves the designed controls or shortens what lies below.
    bool Optional = false;
};

struct TPanelFlow {
    std::vector<QPoint> Offsets;  // each group's shift from its designed place
    std::vector<bool> Hidden;  // optional groups left out for want of room
    int Rows = 1;
};

// The groups that fit into `width` in their designed places stay there, up to
// the first that does not; that one and all after it are packed from the
// left margin onto further rows of `rowPitch`, `gap` apart. A group wider
// than the panel still gets a row of its own. An optional group is shown
// only where it fits in its place or in a row that is there anyway.
TPanelFlow FlowPanelGroups(const std::vector<TPanelGroup>& groups, int width, int margin, int gap, int rowPitch);

class TWrapPanel : public QFrame {
    Q_OBJECT
public:
    // `designedHeight` is the height of one row of groups.
    explicit TWrapPanel(int designedHeight, QWidget* parent = nullptr);

    // The widgets, children of the panel already at their designed places,
    // form the next group; they move only together (and an optional group
    // is hidden together).
    void AddGroup(const std::vector<QWidget*>& widgets, bool optional = false);

    int Rows() const { return CurrentRows; }
    QSize minimumSizeHint() const override;

    static constexpr int kMargin = 12;
    static constexpr int kGap = 12;
    static constexpr int kRowPitch = 48;  // a row of 25-high buttons or two 21-high fields

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange(int width);

    struct TPlaced {
        QWidget* Widget;
        QPoint Designed;
    };
    int DesignedHeight;
    int CurrentRows = 1;
    std::vector<TPanelGroup> Groups;
    std::vector<std::vector<TPlaced>> Members;  // by group
};
