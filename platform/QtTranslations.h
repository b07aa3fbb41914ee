// Qt's own translations: the texts of the standard dialogs (open, save,
// colour, print preview) and of the message box buttons, which otherwise
// speak English beside the editor's Russian and the updater's Ukrainian.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Installs Qt's translation for the first of `uiLanguages` (as
// QLocale::uiLanguages gives them, e.g. "ru-RU") that Qt has one for, or for
// `fallback` (the program's own language: "ru", "uk") when none has. English, Qt's own language, needs none.
// Returns the language installed ("ru", "de", ...), empty for none.
QString InstallQtTranslations(QCoreApplication& app, const QStringList& uiLanguages, const QString& fallback);

// The system's own texts (glibc's: the reasons in the messages of failed file
// operations) follow the user's locale; a locale that names no language
// ("C", "C.UTF-8", "POSIX") gets `fallback` instead, as Qt's dialogs do,
// unless LANGUAGE already says which. Call after InstallQtTranslations (Qt
// reads LANGUAGE too). Returns whether the fallback was taken.
bool UseSystemTextsFallback(const QString& fallback);
