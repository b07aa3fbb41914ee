/*
 * Works out which groups of controls fit in the panel's width and moves the rest onto rows below.
 * AddGroup records designed positions, and each resize runs FlowPanelGroups on them and applies
 * the offsets, visibility and height.
 */
#include "editor/WrapPanel.h"

#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <climits>

TPanelFlow FlowPanelGroups(const std::vector<TPanelGroup>& groups, int width, int margin, int gap, int rowPitch)
{
    TPanelFlow flow;
    flow.Offsets.assign(groups.size(), QPoint(0, 0));
    flow.Hidden.assign(groups.size(), false);
    std::size_t i = 0;
    // An optional group that does not fit is hidden without ending the designed row; only a
    // required one ends it.
    while (i < groups.size() && (groups[i].Right + margin <= width || groups[i].Optional)) {
        flow.Hidden[i] = groups[i].Right + margin > width;
        ++i;
    }
    int row = 0;
    int x = margin;
    bool rowEmpty = true;
    for (; i < groups.size(); ++i) {
        const int w = groups[i].Right - groups[i].Left;
        // The first group moved always opens row 1. A row's first group is never wrapped again, so
        // one that is too wide cannot loop through empty rows.
        const bool newRow = row == 0 || (!rowEmpty && x + w + margin > width);
        if (groups[i].Optional && (newRow || x + w + margin > width)) {
            flow.Hidden[i] = true;
            continue;
        }
        if (newRow) {
            ++row;
            x = margin;
            rowEmpty = true;
        }
        // A group designed at 485 that opens row 1 gets the offset (12 - 485, 48) = (-473, 48).
        flow.Offsets[i] = QPoint(x - groups[i].Left, row * rowPitch);
        x += w + gap;
        rowEmpty = false;
    }
    flow.Rows = row + 1;
    return flow;
}

TWrapPanel::TWrapPanel(int designedHeight, QWidget* parent) : QFrame(parent), DesignedHeight(designedHeight)
{
    setFixedHeight(designedHeight);
}

void TWrapPanel::AddGroup(const std::vector<QWidget*>& widgets, bool optional)
{
    // The extent starts inverted, so the first widget sets both sides.
    TPanelGroup extent{INT_MAX, INT_MIN, optional};
    std::vector<TPlaced> members;
    for (QWidget* w : widgets) {
        extent.Left = std::min(extent.Left, w->x());
        extent.Right = std::max(extent.Right, w->x() + w->width());
        members.push_back({w, w->pos()});
    }
    Groups.push_back(extent);
    Members.push_back(std::move(members));
}

QSize TWrapPanel::minimumSizeHint() const
{
    int widest = 0;
    for (const TPanelGroup& g : Groups)
        if (!g.Optional)
            widest = std::max(widest, g.Right - g.Left);
    return {widest + 2 * kMargin, DesignedHeight};
}

void TWrapPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    Arrange(event->size().width());
}

void TWrapPanel::Arrange(int width)
{
    const TPanelFlow flow = FlowPanelGroups(Groups, width, kMargin, kGap, kRowPitch);
    for (std::size_t g = 0; g < Groups.size(); ++g)
        for (const TPlaced& m : Members[g]) {
            // Always counted from the designed position, so repeated resizes do not add up.
            m.Widget->move(m.Designed + flow.Offsets[g]);
            if (Groups[g].Optional)
                m.Widget->setVisible(!flow.Hidden[g]);
        }
    CurrentRows = flow.Rows;
    // The panel grows by a row for each row of groups it wraps onto.
    setFixedHeight(DesignedHeight + (flow.Rows - 1) * kRowPitch);
}
