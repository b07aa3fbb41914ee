/*
 * Chooses the language of Qt's own texts and of the C library's messages. For Qt, the user's
 * languages are tried in order, then the fallback. For the library, LANGUAGE and the message
 * locale are changed, which affects the whole process.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstring>
#include <string>

QString InstallQtTranslations(QCoreApplication& app, const QStringList& uiLanguages, const QString& fallback)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto install = [&](const QLocale& locale) -> bool {
        // The application owns the translator, since installing it keeps only a pointer.
        auto* translator = new QTranslator(&app);
        if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            delete translator;
            return false;
        }
        QCoreApplication::installTranslator(translator);
        return true;
    };
    for (const QString& name : uiLanguages) {
        const QLocale locale(name);
        if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
            continue;  // "C" and "POSIX" choose no language
        // English ends the search: "en-US" before "de-DE" installs nothing, not even the fallback.
        if (locale.language() == QLocale::English)
            return {};
        if (install(QLocale(locale.language())))
            return QLocale::languageToCode(locale.language());
    }
    const QLocale fallbackLocale(fallback);
    if (!fallback.isEmpty() && install(fallbackLocale))
        return QLocale::languageToCode(fallbackLocale.language());
    return {};
}

bool UseSystemTextsFallback(const QString& fallback)
{
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    if (fallback.isEmpty() || !current || !qEnvironmentVariableIsEmpty("LANGUAGE"))
        return false;
    const bool noLanguage =
        std::strcmp(current, "POSIX") == 0 || std::strcmp(current, "C") == 0 || std::strncmp(current, "C.", 2) == 0;
    if (!noLanguage)
        return false;
    // glibc takes LANGUAGE only beside a locale other than plain "C", and
    // forgets the texts it has looked up only when the locale is set.
    const std::string name = std::strncmp(current, "C.", 2) == 0 ? current : "C.UTF-8";
    qputenv("LANGUAGE", fallback.toLocal8Bit());
    // Going through "C" makes the next call a real change even from "C.UTF-8"; name is a copy
    // because setlocale may overwrite the string behind current.
    std::setlocale(LC_MESSAGES, "C");
    // When that locale cannot be set, LANGUAGE is taken back and messages stay in "C".
    if (!std::setlocale(LC_MESSAGES, name.c_str())) {
        qunsetenv("LANGUAGE");
        return false;
    }
    return true;
}
