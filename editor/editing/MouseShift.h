// The keys and buttons that go with a mouse event of the edit view, as its
// handlers see them: modifier keys, the buttons held, and whether a press is
// the second press of a double click.
#pragma once

#include <Qt>

struct TMouseShift {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;  // held during the event; a press counts its own button
    bool Double = false;  // the second press of a double click

    bool Shift() const { return Keys.testFlag(Qt::ShiftModifier); }
    bool Held(Qt::MouseButton button) const { return Buttons.testFlag(button); }
};
