/*
 * Builds the updater's small fixed window and lets the install sequence drive it. The constructor
 * lays out the bands and starts a timer; its first tick calls RunInstall, passing the window
 * itself as the object to call back. Through those callbacks the sequence shows progress and
 * messages, waits, opens a program and finally closes the window. They run on the window's own
 * thread, so the ones that wait do so in nested event loops. Until CloseWindow is called, attempts
 * to close the window are ignored.
 */
#include "updater/FMain.h"

#include "updater/InstallSequence.h"
#include "updater/ProgramLauncher.h"
#include "updater/ProgressGauge.h"
#include "updater/UpdaterTexts.h"
#include "updater/WindowSearch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int ClientWidth = 431;
constexpr int ClientHeight = 153;
constexpr int TopHeight = 28;
constexpr int BottomHeight = 31;

QWidget* Band(QWidget* parent, const QRect& geometry)
{
    auto* band = new QWidget(parent);
    band->setGeometry(geometry);
    return band;
}

void Fill(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    // A plain child widget does not paint its own background by default, so without this the
    // palette colour would not show.
    w->setAutoFillBackground(true);
}

QFont FontOf(const QStringList& families, int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

namespace Updater {

// CustomizeWindowHint drops the default title bar buttons, leaving those listed; there is no
// maximise button, in line with the fixed size.
TMain::TMain(const TUpdaterArgs& args, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      args_(args)
{
    setFixedSize(ClientWidth, ClientHeight);
    setFont(
        FontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("DejaVu Sans")},
               10, false));

    pTop = Band(this, QRect(0, 0, ClientWidth, TopHeight));
    Fill(pTop, Qt::white);
    Fond = Band(pTop, pTop->rect());
    Fill(Fond, Qt::white);
    // Created after Fond, so it is stacked above it; in the other order the white band would cover
    // the text.
    LblTopInfo = new QLabel(pTop);
    LblTopInfo->setGeometry(pTop->rect());
    LblTopInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblTopInfo->setFont(FontOf({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 12, true));

    // The centre takes the height left by the other two bands: 153 - 28 - 31 = 94 pixels, enough
    // for Label1, which ends at 32 + 57 = 89.
    pCenter = Band(this, QRect(0, TopHeight, ClientWidth, ClientHeight - TopHeight - BottomHeight));
    ProgressBar1 = new TGauge(pCenter);
    ProgressBar1->setGeometry(5, 6, 420, 20);
    ProgressBar1->BackColor = QColor(240, 247, 240);
    ProgressBar1->ForeColor = QColor(0, 164, 164);
    ProgressBar1->TextColor = Qt::yellow;
    Label1 = new QLabel(pCenter);
    Label1->setGeometry(8, 32, 417, 57);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    pBottom = Band(this, QRect(0, ClientHeight - BottomHeight, ClientWidth, BottomHeight));

    // The delay lets the window appear before the install starts, as the tick can arrive only once
    // the event loop runs.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMain::Timer1Timer);
    Timer1->start();

    FormCreate();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TMain::FormCreate()
{
    setWindowTitle(UpdaterTexts::Caption());
    LblTopInfo->setText(UpdaterTexts::TopInfo());
    Label1->setText(UpdaterTexts::Info());
}

void TMain::Timer1Timer()
{
    // The timer repeats, and the callbacks run event loops; left running, it would fire inside
    // them and start a second install within the first.
    Timer1->stop();
    ProcessMessages();
    status_ = RunInstall(args_, *this);
}

void TMain::closeEvent(QCloseEvent* event)
{
    // Keeps the user from closing the window while the install is under way.
    if (closeAllowed_)
        event->accept();
    else
        event->ignore();
}

bool TMain::WindowExists(const QString& title)
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::WindowExists(title);
}

void TMain::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TMain::Pause(int ms)
{
    // A local loop waits without freezing the window: painting and other events go on until the
    // timer quits it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void TMain::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, UpdaterTexts::AppTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

void TMain::ShowError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, UpdaterTexts::AppTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

void TMain::Progress(TProgressKind kind, qint64 size)
{
    // progress_ carries the gauge's state from one call to the next, and the gauge is then set
    // from it.
    ApplyProgress(progress_, kind, size);
    ProgressBar1->SetMaxValue(progress_.MaxValue);
    ProgressBar1->SetProgress(progress_.Position);
}

void TMain::CloseWindow()
{
    // Must be set before close(), which calls closeEvent before it returns.
    closeAllowed_ = true;
    close();
}

void TMain::OpenProgram(const QString& program, const QString& workDir)
{
    // A failure to open is not shown to the user: the update itself is done.
    if (!OpenProgramOrDocument(program, workDir))
        std::fprintf(stderr, "updater: could not open %s\n", qPrintable(program));
}

}  // namespace Updater
