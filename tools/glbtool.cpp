// glbtool: the command-line companion of the editor, for batch work on symbol
// libraries.
#include "tools/Commands.h"
#include "render/geometry/Numbers.h"
#include "tools/OptionArgs.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

int Fail(const QString& message)
{
    std::fprintf(stderr, "glbtool: %s\n", message.toUtf8().constData());
    return 1;
}

// Qt's notice that XDG_RUNTIME_DIR is unset (usual when run as root or in
// a container) would break the rule that a failure prints one line; every
// other Qt message goes through as before.
static QtMessageHandler PreviousMessageHandler = nullptr;
static void QuietMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (PreviousMessageHandler)
        PreviousMessageHandler(type, context, text);
}

static void PrintUsage(FILE* out)
{
    std::fprintf(out, "usage: glbtool COMMAND [ARGS...]\n\ncommands:\n");
    for (const TCommand& c : AllCommands())
        std::fprintf(out, "  %-9s %s\n", c.Name, c.Summary);
    std::fprintf(out, "\n'glbtool COMMAND --help' explains a command.\n");
}

static const TCommand* FindCommand(const QString& name)
{
    for (const TCommand& c : AllCommands())
        if (name == QLatin1String(c.Name))
            return &c;
    return nullptr;
}

int main(int argc, char** argv)
{
    // Drawing commands need a GUI application (fonts, images); none needs a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PreviousMessageHandler = qInstallMessageHandler(QuietMessageHandler);
    // A GUI application costs about as much to start as a whole conversion
    // of a small library: only the commands that draw get one.
    const TCommand* named = argc > 1 ? FindCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    bool draws = !named || named->Draws;
    if (named && named->DrawsWith) {
        QStringList raw;
        for (int i = 2; i < argc; ++i)
            raw << QString::fromLocal8Bit(argv[i]);
        draws = named->DrawsWith(raw);
    }
    std::unique_ptr<QCoreApplication> app;
    if (!draws)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QGuiApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);

    if (args.isEmpty()) {
        PrintUsage(stderr);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == "--version") {
        std::printf("glbtool %s\n", GLYPHSMITH_VERSION);
        return 0;
    }
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return 0;
    }
    // Looked up again: a GUI application takes its own options (-platform,
    // -style) out of the arguments first.
    const TCommand* command = FindCommand(name);
    if (!command)
        return Fail(QString("unknown command '%1' (see glbtool --help)").arg(name));
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(command->Help, stdout);
        return 0;
    }
    try {
        return command->Run(args);
    } catch (const EUsageError& e) {
        // Wrong options and values: one line, named after the command.
        return Fail(QString("%1: %2").arg(QLatin1String(command->Name), QString::fromUtf8(e.what())));
    } catch (const EConvertError& e) {
        return Fail(QString("%1: %2").arg(QLatin1String(command->Name), e.EnglishMessage()));
    } catch (const std::exception& e) {
        return Fail(QString::fromUtf8(e.what()));
    }
}
