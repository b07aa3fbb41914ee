// Drop-down lists that the mouse wheel turns only while they have the focus.
// Qt turns a list under the pointer even when it has none, so scrolling past
// the object panel's style list would quietly restyle the selected stroke.
#pragma once

class QComboBox;

void TurnOnlyWhenFocused(QComboBox* combo);
