/*
 * Creates the window's labels, buttons, fields and combos as children of the given parent, which
 * deletes them with itself. All but the header strip pass through Place, which sets the object
 * name and pixel position. Connecting signals is left to the caller.
 */
#include "editor/PanelControls.h"

#include "editor/FocusedWheel.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top)
{
    // With no size passed, the label keeps the size hint of this text; a longer one set later is
    // cut off unless the label is resized.
    return Place(new QLabel(U(text), parent), name, left, top);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height)
{
    auto* b = Place(new QPushButton(U(text), parent), name, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height)
{
    auto* e = Place(new QLineEdit(U(text), parent), name, left, top, width, height);
    e->setFrame(false);
    return e;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width, bool editable)
{
    auto* c = new QComboBox(parent);
    // Comes before setCompleter, which does nothing until the combo has a line edit.
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);  // a typed value is used, not added to the list
    if (editable)
        c->setCompleter(nullptr);  // and used as typed: "15" must not become the list's "150"
    c->setMaxVisibleItems(15);
    TurnOnlyWhenFocused(c);
    return Place(c, name, left, top, width, 21);
}

QLabel* MakeHeader(QWidget* parent, const char* name, const char* text)
{
    // Only the height is fixed here; position and width are left to the caller.
    auto* h = new QLabel(U(text), parent);
    h->setObjectName(name);
    h->setAlignment(Qt::AlignCenter);
    h->setFrameStyle(QFrame::Panel | QFrame::Raised);
    h->setFixedHeight(17);
    return h;
}

QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int left, int top)
{
    auto* b = Place(new QToolButton(parent), name, left, top, 25, 25);
    b->setIcon(QIcon(QString(":/icons/%1.svg").arg(QLatin1String(name))));
    b->setIconSize(QSize(19, 19));
    b->setAutoRaise(false);
    // A click leaves the keyboard focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
