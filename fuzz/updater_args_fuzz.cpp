// The updater's outside input besides the archives themselves: the names of
// archive entries (SafeRelativePath) and the command line (ParseArguments).
// An accepted entry name stays inside the extraction folder.
#include "fuzz/ScratchFile.h"
#include "updater/UpdaterArgs.h"
#include "updater/ZipExtract.h"

#include <QDir>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const std::optional<QString> rel = SafeRelativePath(text)) {
        Check(!rel->startsWith(QLatin1Char('/')), "relative name is not absolute");
        Check(!rel->contains(QLatin1Char('\\')), "separators are normalised");
        for (const QString& part : rel->split(QLatin1Char('/')))
            Check(part != QLatin1String("..") && part != QLatin1String("."), "no dot parts remain");
        const QString base = QStringLiteral("/base/dir");
        const QString joined = QDir::cleanPath(base + QLatin1Char('/') + *rel);
        Check(joined == base || joined.startsWith(base + QLatin1Char('/')), "an entry stays under the folder");
    }

    // The same bytes as a command line, NUL-separated arguments.
    const QStringList args = text.split(QChar(0));
    TUpdaterArgs parsed = ParseArguments(args);
    Check(parsed.ZipFiles.size() <= args.size() / 2, "at most one archive per pair");
    ResolveAgainst(parsed, QStringLiteral("/start"));
    return 0;
}
