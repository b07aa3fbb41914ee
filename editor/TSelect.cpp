#include "editor/TSelect.h"

#include <QPushButton>
#include <QScreen>

TSelect::TSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName("Select");
    setWindowTitle(QString::fromUtf8("Вид объекта"));
    setFixedSize(201, 185);
    setModal(true);

    auto makeButton = [this](const char* name, const char* text, int top) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        b->setGeometry(16, top, 169, 33);
        b->setAutoDefault(false);
        return b;
    };
    sbLine = makeButton("sbLine", "Фон (заливка)", 16);
    sbEllipse = makeButton("sbEllipse", "Обозначение", 56);
    sbRectangle = makeButton("sbRectangle", "Линия", 96);
    SpeedButton1 = makeButton("SpeedButton1", "Отменить", 136);

    connect(sbLine, &QPushButton::clicked, this, [this] { Pick("1"); });
    connect(sbEllipse, &QPushButton::clicked, this, [this] { Pick("2"); });
    connect(sbRectangle, &QPushButton::clicked, this, [this] { Pick("3"); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { close(); });
}

std::optional<TSymbolKindChoice> TSelect::Choose()
{
    exec();
    if (ResultText == "1")
        return TSymbolKindChoice::Background;
    if (ResultText == "2")
        return TSymbolKindChoice::Designation;
    if (ResultText == "3")
        return TSymbolKindChoice::Line;
    return std::nullopt;
}

// Every time it opens, in the middle of the screen the main window is on, not
// over the window (where a dialog goes by default). The show event comes
// before the window is mapped, so it appears there at once.
void TSelect::showEvent(QShowEvent* event)
{
    ResultText.clear();
    QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (shownOn) {
        QRect frame = frameGeometry();
        frame.moveCenter(shownOn->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

// Every way of closing ends here: a window closed without a choice answers
// "Cancel".
void TSelect::done(int r)
{
    if (ResultText.isEmpty())
        ResultText = "Cancel";
    QDialog::done(r);
}

void TSelect::Pick(const QString& result)
{
    ResultText = result;
    accept();
}
