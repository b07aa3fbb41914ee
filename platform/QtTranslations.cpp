/*
 * Walks the user's languages in order and stops at the first that is English or has a qtbase
 * translation in Qt's own folder; the fallback gets its turn only when the loop runs out. A
 * translator that loads belongs to the application and lives as long as it does, and one that
 * fails to load is deleted at once.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString InstallQtTranslations(QCoreApplication& app, const QStringList& uiLanguages, const QString& fallback)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto install = [&](const QLocale& locale) -> bool {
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
        // Ends the search rather than skipping the entry: with "en-US" before "de", neither German
        // nor the fallback is installed.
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
