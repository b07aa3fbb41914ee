#include "updater/ZipExtract.h"

#include "updater/ZipEntryName.h"
#include "updater/ZipStoredNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <limits>
#include <memory>
#include <optional>

namespace {

// Unix file type and permission bits, as stored in the high half of an
// entry's external attributes by Unix archivers (independent of the host).
constexpr quint32 UnixTypeMask = 0170000;
constexpr quint32 UnixSymlink = 0120000;
constexpr quint32 UnixDirectory = 0040000;
constexpr quint32 DosDirectory = 0x10;

constexpr qint64 ChunkSize = 64 * 1024;

struct TZipCloser {
    void operator()(zip_t* za) const { zip_discard(za); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* zf) const { zip_fclose(zf); }
};

struct TPlannedEntry {
    std::size_t Archive = 0;  // which of the update's archives
    zip_uint64_t Index = 0;
    QString Name;  // as the archive has it, for messages
    QString Path;  // relative to the base folder
    bool IsDir = false;
    qint64 Size = 0;
    quint32 UnixMode = 0;  // 0 when the archiver stored none
    QDateTime Modified;
};

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

QString OpenErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

qint64 SaturatingAdd(qint64 a, qint64 b)
{
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

// Writes one entry as a new file of the update; returns the reason on failure.
std::optional<QString> StageEntry(zip_t* za, const TPlannedEntry& entry, TInstallTransaction& update,
                                  const TProgressSink& progress)
{
    std::unique_ptr<zip_file_t, TZipFileCloser> in(zip_fopen_index(za, entry.Index, 0));
    if (!in)
        return QString::fromUtf8(zip_strerror(za));
    if (std::optional<QString> failed = update.BeginFile(entry.Path))
        return failed;

    std::vector<char> buffer(ChunkSize);
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0)
            return QString::fromUtf8(zip_file_strerror(in.get()));  // damaged data or bad checksum
        if (n == 0)
            break;
        if (std::optional<QString> failed = update.Write(buffer.data(), n))
            return failed;
        progress(TProgressKind::ProgressUpdate, n);
    }
    if (entry.Size == 0)
        progress(TProgressKind::ProgressUpdate, 0);
    return update.EndFile(entry.UnixMode, entry.Modified);
}

// Reads the entries of one archive into `plan`, refusing those that may not
// be installed.
void PlanArchive(zip_t* za, const QString& path, std::size_t archive, std::vector<TPlannedEntry>& plan,
                 std::vector<TExtractError>& errors)
{
    const zip_int64_t count = zip_get_num_entries(za, 0);
    // A NUL cuts a name short for the file system and for anyone reading it;
    // libzip hands it on as a space, so the entry would go in under another
    // name than the one stored.
    QSet<QByteArray> rawNames;
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW))
            rawNames.insert(QByteArray(raw));
    const QMap<QByteArray, QByteArray> withNul = NamesStoredWithNul(path, rawNames);

    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            errors.push_back({QStringLiteral("#%1").arg(i), QString::fromUtf8(zip_strerror(za))});
            continue;
        }
        // The bytes as stored: libzip's own guess for a name not marked UTF-8
        // is code page 437.
        const char* raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        const QString name = raw ? ZipEntryName(QByteArray(raw)) : QString::fromUtf8(st.name);
        if (raw && withNul.contains(QByteArray(raw))) {
            QByteArray shown = withNul.value(QByteArray(raw));
            shown.replace('\0', "\\0");
            errors.push_back({ZipEntryName(shown), Text("ім'я містить нульовий байт")});
            continue;
        }

        TPlannedEntry entry;
        entry.Archive = archive;
        entry.Index = zip_uint64_t(i);
        entry.Name = name;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, entry.Index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
            entry.UnixMode = attributes >> 16;

        if ((entry.UnixMode & UnixTypeMask) == UnixSymlink) {
            errors.push_back({name, Text("символьні посилання не розпаковуються")});
            continue;
        }
        const std::optional<QString> path = SafeRelativePath(name);
        if (!path) {
            errors.push_back({name, Text("шлях веде за межі папки інсталяції")});
            continue;
        }
        // Folders end in a slash; some Windows archivers mark them only with the
        // MS-DOS directory attribute (low byte of the external attributes).
        entry.IsDir =
            name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) ||
            (entry.UnixMode & UnixTypeMask) == UnixDirectory ||
            (opsys != ZIP_OPSYS_UNIX && (attributes & DosDirectory) && (st.valid & ZIP_STAT_SIZE) && st.size == 0);
        if (path->isEmpty()) {
            if (!entry.IsDir)
                errors.push_back({name, Text("порожнє ім'я файлу")});
            continue;
        }
        entry.Path = *path;
        if (!entry.IsDir)
            entry.Size = (st.valid & ZIP_STAT_SIZE)
                             ? qint64(std::min<zip_uint64_t>(st.size, std::numeric_limits<qint64>::max()))
                             : 0;
        if (st.valid & ZIP_STAT_MTIME)
            entry.Modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        plan.push_back(entry);
    }
}

// Of several entries for one path, in one archive or in several, the last
// is the one installed (it would have overwritten the others).
void DropOverwritten(std::vector<TPlannedEntry>& plan)
{
    QSet<QString> seen;
    std::vector<TPlannedEntry> kept;
    for (auto it = plan.rbegin(); it != plan.rend(); ++it)
        if (!seen.contains(it->Path)) {
            seen.insert(it->Path);
            kept.push_back(*it);
        }
    plan.assign(kept.rbegin(), kept.rend());
}

// A path the update makes a file of and also a folder (an entry below it).
void RefuseFileFolderClashes(const std::vector<TPlannedEntry>& plan, std::vector<std::vector<TExtractError>>& errors)
{
    QSet<QString> folders;
    for (const TPlannedEntry& entry : plan) {
        if (entry.IsDir)
            folders.insert(entry.Path);
        for (qsizetype slash = entry.Path.indexOf(QLatin1Char('/')); slash >= 0;
             slash = entry.Path.indexOf(QLatin1Char('/'), slash + 1))
            folders.insert(entry.Path.left(slash));
    }
    for (const TPlannedEntry& entry : plan)
        if (!entry.IsDir && folders.contains(entry.Path))
            errors[entry.Archive].push_back({entry.Name, Text("в оновленні це ім'я і файлу, і папки")});
}

}  // namespace

std::optional<QString> SafeRelativePath(const QString& entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter())
        return std::nullopt;

    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

TInstallResult InstallArchives(const QStringList& archives, const QString& baseDir, const TProgressSink& progress,
                               const TFaultHook& faults)
{
    TInstallResult result;
    TInstallTransaction update;
    update.SetFaultHook(faults);
    QString reason;
    if (!update.Begin(baseDir.isEmpty() ? QDir::currentPath() : baseDir, reason)) {
        result.FolderError = reason;
        return result;
    }
    result.Recovered = update.Recovered();

    // First every archive is read and every entry checked against the
    // installation as it stands, so that the total is known before the first
    // byte and a refused entry stops the update before anything is written.
    std::vector<std::unique_ptr<zip_t, TZipCloser>> zips;
    std::vector<std::vector<TExtractError>> errors(std::size_t(archives.size()));
    std::vector<TPlannedEntry> plan;
    for (qsizetype i = 0; i < archives.size(); ++i) {
        int openError = 0;
        zips.emplace_back(zip_open(QFile::encodeName(archives[i]).constData(), ZIP_RDONLY, &openError));
        if (!zips.back())
            errors[std::size_t(i)].push_back({QString(), OpenErrorText(openError)});
        else
            PlanArchive(zips.back().get(), archives[i], std::size_t(i), plan, errors[std::size_t(i)]);
    }
    DropOverwritten(plan);
    RefuseFileFolderClashes(plan, errors);
    for (const TPlannedEntry& entry : plan)
        if (std::optional<QString> refused = update.Check(entry.Path, entry.IsDir))
            errors[entry.Archive].push_back({entry.Name, *refused});

    const auto collect = [&] {
        for (std::size_t i = 0; i < errors.size(); ++i)
            if (!errors[i].empty())
                result.Failed.push_back({archives[qsizetype(i)], errors[i]});
    };
    for (const auto& list : errors)
        if (!list.empty()) {
            collect();
            return result;  // the update rolls back as it goes out of scope
        }

    // Then the new files are written beside their targets, archive by
    // archive, up to the first failure.
    for (std::size_t a = 0; a < zips.size(); ++a) {
        qint64 total = 0;
        for (const TPlannedEntry& entry : plan)
            if (entry.Archive == a)
                total = SaturatingAdd(total, entry.Size);
        progress(TProgressKind::TotalSize2Process, total);
        for (const TPlannedEntry& entry : plan) {
            if (entry.Archive != a)
                continue;
            const std::optional<QString> failed =
                entry.IsDir ? update.MakeFolder(entry.Path) : StageEntry(zips[a].get(), entry, update, progress);
            if (failed) {
                errors[a].push_back({entry.Name, *failed});
                break;
            }
        }
        const bool last = a + 1 == zips.size();
        progress(last && errors[a].empty() ? TProgressKind::Finishing : TProgressKind::EndOfBatch, 0);
        if (!errors[a].empty()) {
            collect();
            return result;
        }
    }

    // Last, all of them are put in place at once.
    if (const std::optional<TInstallTransaction::TFailure> failure = update.Commit()) {
        progress(TProgressKind::EndOfBatch, 0);
        std::size_t archive = 0;
        QString entryName = failure->Path;
        for (const TPlannedEntry& entry : plan)
            if (entry.Path == failure->Path) {
                archive = entry.Archive;
                entryName = entry.Name;
            }
        errors[archive].push_back({entryName, failure->Reason});
        collect();
        return result;
    }
    result.Installed = true;
    return result;
}

std::vector<TExtractError> ExtractArchive(const QString& archive, const QString& baseDir, const TProgressSink& progress)
{
    TInstallResult result = InstallArchives({archive}, baseDir, progress);
    if (!result.FolderError.isEmpty())
        return {{QString(), result.FolderError}};
    return result.Failed.empty() ? std::vector<TExtractError>{} : result.Failed.front().Errors;
}
