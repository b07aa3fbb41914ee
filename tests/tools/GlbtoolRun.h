// Running glbtool (or another program) as a real process and keeping what
// it said; GLBTOOL_PATH is set by the test target.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

struct TRun {
    int Code = -1;  // -1 when the program did not end normally
    QString Out;
    QString Err;
};

inline TRun RunProgram(const QString& program, const QStringList& args, const QString& folder = {})
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(120000);
    TRun r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline TRun Glbtool(const QStringList& args, const QString& folder = {})
{
    return RunProgram(QStringLiteral(GLBTOOL_PATH), args, folder);
}

// A refusal as every glbtool command gives one: exit code 1 and one line on
// stderr that mentions `mentions` (UTF-8). `what` names the case in failures.
inline void ExpectRefusal(const TRun& r, const std::string& what, const char* mentions)
{
    EXPECT_EQ(r.Code, 1) << what;
    EXPECT_EQ(r.Err.count('\n'), 1) << what << ": " << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8(mentions))) << what << ": " << r.Err.toStdString();
}
