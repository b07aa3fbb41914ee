// The makers of the window's controls at their designed pixel positions,
// shared by the panels: each names the control with its designer name.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A window text, written as UTF-8 in the source.
inline QString U(const char* text)
{
    return QString::fromUtf8(text);
}

template <typename W> W* Place(W* widget, const char* name, int left, int top, int width = -1, int height = -1)
{
    widget->setObjectName(name);
    const QSize hint = widget->sizeHint();
    widget->setGeometry(left, top, width >= 0 ? width : hint.width(), height >= 0 ? height : hint.height());
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top);
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height);
// Edit fields of the window have no border.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height);
QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width, bool editable);
// A raised header strip over a panel, as "Обозначение" and "Объект".
QLabel* MakeHeader(QWidget* parent, const char* name, const char* text);
// A 25 x 25 speed button with the icon :/icons/<name>.svg.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int left, int top);
