#include "editor/FieldHook.h"

#include <QEvent>
#include <QKeyEvent>

TFieldHook::TFieldHook(QObject* parent, std::function<void(int)> keyUp, std::function<void()> dblClick)
    : QObject(parent), KeyUp(std::move(keyUp)), DblClick(std::move(dblClick))
{
}

bool TFieldHook::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt repeats a held key as release-press pairs; only the real press
        // and release count.
        if (key->isAutoRepeat() || !KeyUp)
            break;
        const bool enter = IsEnterKey(key->key());
        if (event->type() == QEvent::KeyPress) {
            EnterDown = enter;
        } else if (!enter) {
            KeyUp(key->key());
        } else if (EnterDown) {
            // Only an Enter pressed here: the Enter that closed the error box
            // of a failed apply comes back released in this field and would
            // apply, and fail, again.
            EnterDown = false;
            KeyUp(key->key());
        }
        break;
    }
    case QEvent::FocusOut: EnterDown = false; break;
    case QEvent::MouseButtonDblClick:
        if (DblClick) {
            DblClick();
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
