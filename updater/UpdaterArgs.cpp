#include "updater/UpdaterArgs.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Up to four characters after the first are compared whole: "/waiting" gives "wait" and matches,
// but "/zips" gives "zips", which is not "zip".
bool IsKey(const QString& arg, const char* keyword)
{
    // The first character is the switch sign, whatever it is.
    return arg.mid(1, 4).compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

QString Absolute(const QDir& base, const QString& name)
{
    // An empty name has to stay empty, since absoluteFilePath would turn it into the base folder.
    if (name.isEmpty())
        return name;
    return QDir::cleanPath(base.absoluteFilePath(name));
}

}  // namespace

TUpdaterArgs ParseArguments(const QStringList& args)
{
    TUpdaterArgs result;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (IsKey(key, "wait"))
            result.WaitTitle = value;
        else if (IsKey(key, "exec"))
            result.ExecProgram = value;
        else if (IsKey(key, "path"))
            result.InstallPath = value;
        else if (IsKey(key, "zip"))
            result.ZipFiles.append(value);
    }
    return result;
}

void ResolveAgainst(TUpdaterArgs& args, const QString& startDir)
{
    const QDir start(startDir);
    for (QString& zip : args.ZipFiles)
        zip = Absolute(start, zip);
    // The folder the updater changes to before it extracts, as the system
    // will see it there: ".." from a folder reached through a link leads up
    // from where the link points.
    const QString first = args.ZipFiles.isEmpty() ? QString() : args.ZipFiles.front();
    QString folder = first.isEmpty() ? start.absolutePath() : QFileInfo(first).path();
    if (const QString real = QFileInfo(folder).canonicalFilePath(); !real.isEmpty())
        folder = real;
    args.InstallPath = Absolute(QDir(folder), args.InstallPath);
}
