/*
 * Points the selection at one stroke and refits its box; SelectStroke leaves box and pivot as they
 * were until Fit runs.
 */
#include "editor/editing/EditSelection.h"

void TEditSelection::SelectStroke(int32_t symbolIndex, int32_t strokeIndex)
{
    Items = {TGisSelectItem{symbolIndex, strokeIndex, -1, 0, 0, 0, 0}};
}

void TEditSelection::Fit(const TGisSymbols& library, TBoxRule rule)
{
    Box = rule == TBoxRule::View ? ViewSelectionBox(library, Items, Box) : SelectionBounds(library, Items, Box);
    PivotX = Box.CentreX;
    PivotY = Box.CentreY;
}
