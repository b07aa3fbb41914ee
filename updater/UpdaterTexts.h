#pragma once

#include <QString>

// The updater's own texts. The application title ends in "ы" and the window
// caption in "и": both are used exactly so.
namespace UpdaterTexts {

inline QString AppTitle()
{
    return QStringLiteral("Оновлення програмы");
}
inline QString Caption()
{
    return QStringLiteral("Оновлення програми");
}
inline QString TopInfo()
{
    return QStringLiteral("  Інсталяція ...");
}
inline QString Info()
{
    return QStringLiteral("Виконується процес інсталяції оновлення програми.\r\n"
                          "Будьласка, зачекайте завершення процесу ...");
}
inline QString TimedOut(const QString& waitTitle)
{
    return QStringLiteral("Оновлення програми ") + waitTitle +
           QStringLiteral(" перервано !\r\nПеревищено термін закриття програми.");
}

}  // namespace UpdaterTexts
