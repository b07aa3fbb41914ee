// Qt's own translations: the texts of the message box buttons and other
// standard dialogs of the updater, which otherwise speak English beside its
// Ukrainian.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Installs Qt's translation for the first of `uiLanguages` (as
// QLocale::uiLanguages gives them, e.g. "ru-RU") that Qt has one for, or for
// `fallback` ("uk") when none has. English, Qt's own language, needs none.
// Returns the language installed ("ru", "de", ...), empty for none.
QString InstallQtTranslations(QCoreApplication& app, const QStringList& uiLanguages, const QString& fallback);
