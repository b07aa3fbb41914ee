// Entry names as the archive stores them, where libzip cannot tell.
//
// libzip turns a NUL byte inside an entry name into a space before anyone
// sees the name, so "n.txt\0hidden" comes out as the quite ordinary
// "n.txt hidden", and the name's length matches its text. Only the archive's
// own bytes show the NUL. (A libzip that cut the name at the NUL instead
// would give "n.txt"; that is caught too.)
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

// Of `names` (entry names as libzip gives them raw), those stored in the
// archive's central directory with a NUL byte in them, each with the bytes
// stored.
QMap<QByteArray, QByteArray> NamesStoredWithNul(const QString& archive, const QSet<QByteArray>& names);
