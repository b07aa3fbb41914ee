#include "FMain.h"
#include "InstallSequence.h"
#include "UpdaterArgs.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
  // Read the keys before Qt sees argv: Qt takes out options of its own
  // (-display, -title, -style ...), which may well be values here.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  TUpdaterArgs args = ParseArguments(arguments);
  ResolveAgainst(args, QDir::currentPath());

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("updater"));

  TMain window(args);
  window.show();
  const int result = app.exec();
  OpenAtExit(window.Args(), window);
  return result;
}
