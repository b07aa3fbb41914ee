// The standard dialogs in the user's language: Qt's own translations are
// loaded for the system's languages, Russian when there is none; and the real
// open dialog starts in its initial folder.
#include "platform/QtTranslations.h"
#include "editor/QtUserPrompts.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include <functional>
#include <optional>

namespace {

class Language : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
    // Runs `inspect` on the modal dialog the next call opens, then closes it.
    static void WhenModal(const std::function<void(QWidget*)>& inspect)
    {
        QTimer::singleShot(0, [inspect] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                ADD_FAILURE() << "no modal dialog";
                return;
            }
            inspect(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
    }
};

TEST_F(Language, TheFirstLanguageWithATranslationElseTheFallback)
{
    struct TCase {
        QStringList Languages;
        const char* Loaded;
    };
    const std::vector<TCase> cases = {
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, "ru"},
        {{"uk-UA", "uk"}, "uk"},
        {{"xx-YY", "de"}, "de"},
        {{"en-US"}, ""},  // Qt's own texts are English
        {{"C"}, "ru"},
        {{}, "ru"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Languages.join(',').toStdString());
        EXPECT_EQ(InstallQtTranslations(*qApp, c.Languages, "ru"), QString::fromLatin1(c.Loaded));
        TearDown();
    }
    EXPECT_EQ(InstallQtTranslations(*qApp, {"C"}, "uk"), "uk");
}

// The open dialog starts in its initial folder (the start folder) even when
// the proposed name is a full path elsewhere, with that full path in its name
// box, so accepting it opens the proposed file; the save dialog follows the
// proposed name.
TEST_F(Language, TheRealOpenDialogStartsInItsInitialFolder)
{
    QTemporaryDir start, elsewhere;
    TQtUserPrompts prompts;
    TFileDialogOptions options;
    options.InitialDir = start.path();
    options.FileName = QFileInfo(elsewhere.filePath("other.glb")).absoluteFilePath();
    QFile proposed(options.FileName);
    ASSERT_TRUE(proposed.open(QIODevice::WriteOnly));
    proposed.close();
    QFile namesake(QDir(start.path()).filePath("other.glb"));
    ASSERT_TRUE(namesake.open(QIODevice::WriteOnly));
    namesake.close();
    struct TCase {
        bool Open;
        QString Expected;
        QString Name;  // the save: a new file, or the dialog would ask to replace it
    };
    for (const TCase& c : {TCase{true, QDir(start.path()).absolutePath(), options.FileName},
                           TCase{false, QDir(elsewhere.path()).absolutePath(),
                                 QFileInfo(elsewhere.filePath("new.glb")).absoluteFilePath()}}) {
        options.FileName = c.Name;
        QString folder;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            folder = dialog->directory().absolutePath();
            static_cast<QDialog*>(dialog)->accept();  // public there, QFileDialog's own runs
        });
        const std::optional<QString> chosen =
            c.Open ? prompts.ChooseOpenFile(options) : prompts.ChooseSaveFile(options);
        EXPECT_EQ(folder.toStdString(), c.Expected.toStdString()) << (c.Open ? "open" : "save");
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->toStdString(), c.Name.toStdString()) << (c.Open ? "open" : "save");
    }
}

// What the user sees under a Russian locale: "Открыть" in the open dialog,
// "Да" and "Нет" in a question.
TEST_F(Language, UnderARussianLocaleTheDialogsSpeakRussian)
{
    ASSERT_EQ(InstallQtTranslations(*qApp, {"ru-RU", "ru"}, "ru"), "ru");
    QTemporaryDir start, elsewhere;
    TQtUserPrompts prompts;
    TFileDialogOptions options;
    options.InitialDir = start.path();
    options.FileName = elsewhere.filePath("other.glb");
    options.Filter = "GIS Symbols (*.glb)";

    QString accept;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* open = box->button(QDialogButtonBox::Open))
                accept = open->text().remove('&');
    });
    EXPECT_FALSE(prompts.ChooseOpenFile(options).has_value());
    EXPECT_EQ(accept, QString::fromUtf8("Открыть"));

    QStringList buttons;
    WhenModal([&](QWidget* modal) {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            buttons << b->text().remove('&');
    });
    prompts.AskYesNo(QString::fromUtf8("Сохранить изменения ?"));
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("Да"))) << buttons.join(',').toStdString();
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("Нет"))) << buttons.join(',').toStdString();
}

}  // namespace

// The reasons of the file messages are the system's texts: in the user's
// language, and in Russian where the locale names none, like the dialogs.
TEST(SystemTexts, ALocaleWithoutALanguageGetsTheFallback)
{
    if (!QFile::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "glibc's Russian texts are not installed (libc-l10n)";
    const std::string savedLocale = std::setlocale(LC_MESSAGES, nullptr);
    const QByteArray savedLanguage = qgetenv("LANGUAGE");
    const bool hadLanguage = qEnvironmentVariableIsSet("LANGUAGE");
    struct TCase {
        const char* Locale;
        const char* Language;  // nullptr: not set
        bool Fallback;
        const char* Reason;
    };
    const TCase cases[] = {
        {"C", nullptr, true, "Отказано в доступе"},
        {"C.UTF-8", nullptr, true, "Отказано в доступе"},
        {"C.UTF-8", "en", false, "Permission denied"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Locale) + "/" + (c.Language ? c.Language : "-"));
        if (c.Language)
            qputenv("LANGUAGE", c.Language);
        else
            qunsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");  // another locale drops glibc's looked-up texts
        ASSERT_NE(std::setlocale(LC_MESSAGES, c.Locale), nullptr);
        EXPECT_EQ(UseSystemTextsFallback(QStringLiteral("ru")), c.Fallback);
        EXPECT_EQ(QString::fromLocal8Bit(std::strerror(EACCES)), QString::fromUtf8(c.Reason));
    }
    if (hadLanguage)
        qputenv("LANGUAGE", savedLanguage);
    else
        qunsetenv("LANGUAGE");
    std::setlocale(LC_MESSAGES, savedLocale.c_str());
}

// The sheet sets its own page and orientation, so the print preview offers
// no orientation buttons and no page setup, in any language; printing stays,
// and a button on the toolbar closes it (there may be no title bar).
TEST_F(Language, ThePrintPreviewLeavesThePageToTheSheet)
{
    for (const char* language : {"C", "ru"}) {
        SCOPED_TRACE(language);
        if (std::string(language) == "ru") {
            ASSERT_EQ(InstallQtTranslations(*qApp, {"ru-RU", "ru"}, "ru"), "ru");
        }
        const auto tr = [](const char* text) { return QCoreApplication::translate("QPrintPreviewDialog", text); };
        QStringList visible;
        bool closedByItsButton = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            for (QAction* action : modal->findChildren<QAction*>())
                if (action->isVisible())
                    visible << action->text();
            if (auto* close = modal->findChild<QAction*>("closePreview")) {
                close->trigger();
                closedByItsButton = !modal->isVisible();
            }
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        TQtUserPrompts prompts;
        prompts.ShowPrintPreview([](QPrinter*) {}, [](QPrinter*) { return true; });
        EXPECT_TRUE(visible.contains(tr("Print"))) << visible.join(',').toStdString();
        EXPECT_TRUE(visible.contains(QString::fromUtf8("Закрыть")));
        EXPECT_TRUE(closedByItsButton);
        for (const char* hidden : {"Portrait", "Landscape", "Page setup"})
            EXPECT_FALSE(visible.contains(tr(hidden))) << hidden;
        TearDown();
    }
}
