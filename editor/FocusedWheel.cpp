#include "editor/FocusedWheel.h"

#include <QComboBox>
#include <QEvent>

namespace {

class TFocusedWheelFilter : public QObject {
public:
    explicit TFocusedWheelFilter(QComboBox* combo) : QObject(combo), Combo(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel && !Combo->hasFocus())
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* Combo;
};

}  // namespace

void TurnOnlyWhenFocused(QComboBox* combo)
{
    // A wheel turn must not give it the focus either, or the next notch turns it.
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->installEventFilter(new TFocusedWheelFilter(combo));
}
