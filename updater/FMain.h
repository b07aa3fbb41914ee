#pragma once

#include "updater/InstallSequence.h"
#include "updater/ProgressState.h"
#include "updater/UpdaterArgs.h"
#include "updater/UpdaterHost.h"

#include <QWidget>

class QLabel;
class QTimer;
class TGauge;

// The updater's own names, apart from the editor's (both main windows are
// called TMain).
namespace Updater {

// The updater's only window: a banner, the gauge and a short note. About a
// second after it appears it runs the install sequence; it then closes itself.
class TMain : public QWidget, public TUpdaterHost {
    Q_OBJECT
public:
    explicit TMain(const TUpdaterArgs& args, QWidget* parent = nullptr);

    const TUpdaterArgs& Args() const { return args_; }
    const TProgressState& ProgressState() const { return progress_; }
    // How the install sequence ended (Done until it has run).
    TInstallStatus Status() const { return status_; }

    // TUpdaterHost
    bool WindowExists(const QString& title) override;
    void ProcessMessages() override;
    void Pause(int ms) override;
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    void Progress(TProgressKind kind, qint64 size) override;
    void CloseWindow() override;
    void OpenProgram(const QString& program, const QString& workDir) override;

    QWidget* pTop = nullptr;
    QWidget* Fond = nullptr;
    QLabel* LblTopInfo = nullptr;
    QWidget* pCenter = nullptr;
    TGauge* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* pBottom = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();

    TUpdaterArgs args_;
    TProgressState progress_;
    TInstallStatus status_ = TInstallStatus::Done;
    bool closeAllowed_ = false;  // the user cannot cut the work short
};

}  // namespace Updater
