/*
 * Runs outside programs and writes or reads whole folder trees, so that tests can build real
 * archives and compare a folder before and after an update. RunPython saves its snippet as a
 * temporary script and passes it to RunTool, which blocks until the program ends. ReadTree gathers
 * file contents only, while FolderSnapshot also covers folders, links and permission bits; both
 * get their bytes from ReadBytes.
 */
#include "tests/updater/ArchiveFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>

bool RunTool(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess process;
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    // The tool's error messages go straight to the test's own stderr, where they explain a false
    // result.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool HaveZipTool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty();
}
bool HavePython()
{
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

bool RunPython(const QString& code, const QStringList& args)
{
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/fixture-XXXXXX.py"));
    if (!script.open())
        return false;
    script.write(code.toUtf8());
    // The script is still open here, so its bytes must be pushed out before python3 opens it by
    // name. It is deleted when this function returns, by which time RunTool has waited for the
    // program.
    script.flush();
    return RunTool(QStringLiteral("python3"), QStringList{script.fileName()} + args);
}

void WriteTree(const QString& dir, const QMap<QString, QByteArray>& files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = QDir(dir).filePath(it.key());
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
}

QMap<QString, QByteArray> ReadTree(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), ReadBytes(path));
    }
    return files;
}

QMap<QString, QByteArray> FolderSnapshot(const QString& dir)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes the link itself, so a dangling link is recorded too instead of being
        // skipped.
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        // Drops the file type bits and keeps the permissions in octal, so 0100644 gives " 644".
        const QByteArray mode = ' ' + QByteArray::number(st.st_mode & 07777, 8);
        QByteArray value;
        if (S_ISLNK(st.st_mode))
            value = "link -> " + QFile::encodeName(QFile::symLinkTarget(path));
        else if (S_ISDIR(st.st_mode))
            value = "folder" + mode;
        else
            value = "file" + mode + ' ' + ReadBytes(path);
        entries.insert(QDir(dir).relativeFilePath(path), value);
    }
    return entries;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A missing file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray NoiseBytes(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Zero would stay zero through the shifts and XORs below, so seed 0 gives the same bytes as
    // seed 1.
    quint32 x = seed ? seed : 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xFF);
    }
    return bytes;
}
