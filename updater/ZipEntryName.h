// The name of an archive entry as the installation gets it.
//
// An entry name is UTF-8 when the archiver says so or when its bytes are
// valid UTF-8 (plain ASCII included). Otherwise it is in the DOS code page of
// the Windows that made the archive; our archives are made on Ukrainian and
// Russian Windows, whose DOS code page is 866. Taken as the format's default
// code page 437, "Знаки.txt" came out as "ç¡á¬¿.txt": a new file with a
// garbled name beside the old one, which stayed.
#pragma once

#include <QByteArray>
#include <QString>

QString ZipEntryName(const QByteArray& raw);

// Code page 866 decoded.
QString Cp866ToUnicode(const QByteArray& bytes);
