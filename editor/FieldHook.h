// Hands an edit field's key releases and double-clicks to the window: a line
// edit has no signal for either.
#pragma once

#include <QObject>

#include <functional>

// Enter on the main keyboard or the keypad.
inline bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class TFieldHook : public QObject {
public:
    // keyUp gets the Qt key of every release; dblClick (may be empty) runs
    // instead of the field's own double-click.
    TFieldHook(QObject* parent, std::function<void(int)> keyUp, std::function<void()> dblClick = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> KeyUp;
    std::function<void()> DblClick;
    bool EnterDown = false;
};
