// The updater as a program: no value of its command line reaches Qt's own
// option parser, and Qt's dialogs speak the user's language (Ukrainian when
// Qt has none for it).
#include "tests/updater/ArchiveFixtures.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Titles that Qt would take for its own options (-platform even with the
// next argument as its value) are data: the updater waits for no such
// window, closes, and opens "exec" as usual.
TEST(UpdaterStartup, TitlesThatLookLikeQtOptionsAreData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("opened"));
    WriteTree(dir.path(), {{QStringLiteral("done.sh"), "#!/bin/sh\ntouch opened\n"}});
    QFile::setPermissions(dir.filePath(QStringLiteral("done.sh")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* title : {"-platform", "-reverse", "-style", "-qwindowgeometry"}) {
        SCOPED_TRACE(title);
        QFile::remove(marker);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(UPDATER_PATH),
                {QStringLiteral("/wait"), QString::fromLatin1(title), QStringLiteral("/path"), dir.path(),
                 QStringLiteral("/exec"), QStringLiteral("done.sh")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        for (int i = 0; i < 50 && !QFileInfo::exists(marker); ++i)
            QThread::msleep(100);
        EXPECT_TRUE(QFileInfo::exists(marker)) << "exec was opened";
    }
}

TEST(UpdaterStartup, QtTranslationsForTheLocaleElseUkrainian)
{
    static int argc = 1;
    static char name[] = "updater-test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    struct TCase {
        QStringList Languages;
        const char* Loaded;
    };
    for (const TCase& c : {TCase{{"ru-RU", "ru"}, "ru"}, TCase{{"C"}, "uk"}, TCase{{}, "uk"}, TCase{{"en-GB"}, ""},
                           TCase{{"de-AT", "de"}, "de"}}) {
        SCOPED_TRACE(c.Languages.join(',').toStdString());
        EXPECT_EQ(InstallQtTranslations(*qApp, c.Languages, QStringLiteral("uk")), QString::fromLatin1(c.Loaded));
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    EXPECT_EQ(InstallQtTranslations(*qApp, {QStringLiteral("C")}, QStringLiteral("uk")), "uk");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove('&'), QStringLiteral("Так"));
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace
