// Finding a symbol in the list: Ctrl+F opens a field over the list's cells,
// each keystroke, Enter and F3 / Shift+F3 move to a matching symbol.
#include "editor/TMain.h"

#include "editor/DrawGrid.h"
#include "editor/GuardedConnect.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <utility>

namespace {

// Escape closes the find field, Enter goes on to the next match.
class TFindFieldKeys : public QObject {
public:
    TFindFieldKeys(QObject* parent, std::function<void()> close, std::function<void()> next)
        : QObject(parent), Close(std::move(close)), Next(std::move(next))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                Close();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Next();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Close;
    std::function<void()> Next;
};

}  // namespace

void TMain::ConnectFind()
{
    ConnectGuarded(this, aFind, &QAction::triggered, &TMain::FindOpen);
    connect(aFindNext, &QAction::triggered, this, [this] { Guard([this] { FindNext(1); }); });
    connect(aFindPrevious, &QAction::triggered, this, [this] { Guard([this] { FindNext(-1); }); });

    FindField->installEventFilter(new TFindFieldKeys(
        FindField, [this] { Guard([this] { FindClose(); }); }, [this] { Guard([this] { FindNext(1); }); }));
    // Each keystroke looks again from the symbol shown, so a longer text
    // stays on a symbol that still matches.
    connect(FindField, &QLineEdit::textEdited, this,
            [this] { Guard([this] { FindFrom(Document.CurrentSymbol, 1); }); });
}

void TMain::FindOpen()
{
    const QRect cells = DrawGrid1->viewport()->geometry();
    FindField->setGeometry(cells.left(), cells.top(), cells.width(), FindField->sizeHint().height());
    FindField->show();
    FindField->raise();
    FindField->setFocus(Qt::ShortcutFocusReason);
    FindField->selectAll();
}

void TMain::FindClose()
{
    FindField->hide();
    DrawGrid1->setFocus(Qt::OtherFocusReason);
}

void TMain::FindNext(int32_t direction)
{
    // Without a text the keys open the field. A field closed with its text
    // still in it comes back and moves at once: the first press goes on
    // from the symbol shown even when that one matches.
    if (FindField->text().trimmed().isEmpty()) {
        FindOpen();
        return;
    }
    if (FindField->isHidden())
        FindOpen();
    FindFrom(Document.CurrentSymbol + direction, direction);
}

void TMain::FindFrom(int32_t start, int32_t direction)
{
    const int32_t found = FindSymbol(Document.SymbolLibrary, FindNames, FindField->text(), start, direction);
    const bool missed = found < 0 && !FindField->text().trimmed().isEmpty();
    FindField->setStyleSheet(missed ? QStringLiteral("QLineEdit { background: #ff8080; }") : QString());
    if (found < 0)
        return;
    SelectListCell(found);
    SwitchToSymbol(found);
    DrawGrid1->Repaint();
}
