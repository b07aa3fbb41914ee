// Command-line options of the drawing commands of glbtool: positional
// arguments, "--name value" options and "--name" flags, checked against the
// names a command knows.
#pragma once

#include "library/GisMapTypes.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <vector>

// A bad command line; what() is the one-line message.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TOptionArgs {
public:
    // Throws EUsageError for an unknown option or an option without value.
    TOptionArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);

    const QStringList& Positional() const { return Args; }
    bool Has(const QString& name) const { return Values.contains(name) || Flags.contains(name); }
    QString Text(const QString& name, const QString& fallback = {}) const { return Values.value(name, fallback); }
    // Missing: throws EUsageError naming the option.
    QString Required(const QString& name) const;

    // Typed values; a missing option gives the fallback, bad text throws
    // EUsageError naming the option.
    int32_t Int(const QString& name, int32_t fallback) const;
    // Decimal, or hexadecimal with 0x (colours).
    int32_t Color(const QString& name, int32_t fallback) const;
    double Double(const QString& name, double fallback) const;
    // "x,y;x,y;...", integers.
    std::vector<TPoint> Points(const QString& name) const;

private:
    QStringList Args;
    QMap<QString, QString> Values;
    QSet<QString> Flags;
};
