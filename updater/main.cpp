#include "updater/FMain.h"
#include "updater/InstallSequence.h"
#include "platform/QtTranslations.h"
#include "updater/UpdaterArgs.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int main(int argc, char* argv[])
{
    // The keys are ours alone; see below for what Qt is given.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    TUpdaterArgs args = ParseArguments(arguments);
    ResolveAgainst(args, QDir::currentPath());

    // Qt gets the program name alone: a value of ours (a title "-reverse", a
    // title "-platform" with the next key as its "value") is never an option
    // of Qt's. Qt's settings still come from its environment variables.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("updater"));
    // Qt's own dialog texts in the user's language, Ukrainian like the
    // updater's own when Qt has none for it.
    InstallQtTranslations(app, QLocale::system().uiLanguages(), QStringLiteral("uk"));

    Updater::TMain window(args);
    window.show();
    const int result = app.exec();
    OpenAtExit(window.Args(), window);
    // A failed or timed-out update ends with a non-zero status, so that a
    // caller waiting for the updater can tell.
    return result != 0 ? result : int(window.Status());
}
