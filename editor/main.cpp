// The editor's entry point: the main window and the kind dialog, then the
// event loop until the main window closes.
#include "platform/QtTranslations.h"
#include "editor/QtUserPrompts.h"
#include "render/canvas/ScreenMetrics.h"
#include "editor/editing/StartOptions.h"
#include "editor/TMain.h"
#include "editor/TSelect.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

// --version and --help; true when one was printed.
static bool PrintedInformation(const TStartOptions& options)
{
    if (options.ShowVersion)
        std::printf("glyphsmith %s\n", GLYPHSMITH_VERSION);
    else if (options.ShowHelp)
        std::printf("%s\n\nOpens the symbol library FILE, or asks for one (see man glyphsmith).\n", kStartUsage);
    return options.ShowVersion || options.ShowHelp;
}

int main(int argc, char** argv)
{
    // Answered before the application exists, which needs a display.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const TStartOptions early = ParseStartOptions(rawArguments);
    if (early.Error.isEmpty() && PrintedInformation(early))
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName("Glyphsmith");
    QApplication::setWindowIcon(QIcon(":/icons/glyphsmith.svg"));
    // The standard dialogs in the user's language (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG); in Russian, like every other text of the window,
    // when Qt has no translation for it. English is chosen by LANGUAGE=en.
    InstallQtTranslations(app, QLocale::system().uiLanguages(), QStringLiteral("ru"));
    // The reasons in the file messages too, which the system words.
    UseSystemTextsFallback(QStringLiteral("ru"));
    UseApplicationScreen();

    const TStartOptions options = ParseStartOptions(QApplication::arguments());
    if (!options.Error.isEmpty()) {
        std::fprintf(stderr, "glyphsmith: %s\n%s\n", qPrintable(options.Error), kStartUsage);
        return 2;
    }
    if (PrintedInformation(options))
        return 0;

    TQtUserPrompts prompts;
    if (!options.OpenFile.isEmpty())
        prompts.SetFirstOpenFile(options.OpenFile);
    TMain window(prompts);
    prompts.SetParent(&window);
    TSelect select(&window);
    prompts.SetKindDialog(&select);

    window.StartSymbol = options.ShowSymbol;
    window.showMaximized();
    return app.exec();
}
