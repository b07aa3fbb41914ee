#include "ZipExtract.h"

#include "ZipEntryName.h"

#include "SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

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
  zip_uint64_t Index = 0;
  QString Path;       // relative to the base folder
  bool IsDir = false;
  qint64 Size = 0;
  quint32 UnixMode = 0; // 0 when the archiver stored none
  QDateTime Modified;
};

QString Text(const char* text) { return QString::fromUtf8(text); }

QString OpenErrorText(int code)
{
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

// The process's file creation mask (read by setting it and putting it back:
// the updater runs on one thread).
quint32 ProcessUmask()
{
#ifdef Q_OS_UNIX
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return quint32(mask);
#else
  return 0;
#endif
}

qint64 SaturatingAdd(qint64 a, qint64 b)
{
  return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

// Reads one entry into `target`; returns the reason on failure.
std::optional<QString> WriteEntry(zip_t* za, const TPlannedEntry& entry, const QString& target,
                                  const TProgressSink& progress)
{
  if (!QDir().mkpath(QFileInfo(target).path()))
    return Text("не вдалося створити папку %1").arg(QDir::toNativeSeparators(QFileInfo(target).path()));

  std::unique_ptr<zip_file_t, TZipFileCloser> in(zip_fopen_index(za, entry.Index, 0));
  if (!in) return QString::fromUtf8(zip_strerror(za));

  // Overwriting without asking includes read-only files: the file is
  // replaced by a rename, which its mode does not forbid.
  const bool replacing = QFileInfo(target).isFile();
  TSafeFile out(target);
  if (!out.Open()) return out.ErrorString();

  std::vector<char> buffer(ChunkSize);
  for (;;) {
    const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
    if (n < 0) return QString::fromUtf8(zip_file_strerror(in.get())); // damaged data or bad checksum
    if (n == 0) break;
    if (!out.Write(buffer.data(), n)) return out.ErrorString();
    progress(TProgressKind::ProgressUpdate, n);
  }
  if (entry.Size == 0) progress(TProgressKind::ProgressUpdate, 0);

  // A replaced file keeps its mode (a read-only file stays read-only); a new
  // one takes the stored mode less the umask, as any program creating it
  // would, without set-id and sticky bits.
  if (!replacing && (entry.UnixMode & 0777)) out.SetMode(entry.UnixMode & 0777 & ~ProcessUmask());
  if (entry.Modified.isValid()) out.SetModificationTime(entry.Modified);
  if (!out.Commit()) return out.ErrorString();
  return std::nullopt;
}

} // namespace

std::optional<QString> SafeRelativePath(const QString& entryName)
{
  QString name = entryName;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (name.startsWith(QLatin1Char('/'))) return std::nullopt;
  if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) return std::nullopt;

  QStringList parts;
  for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String("..")) return std::nullopt;
    if (part != QLatin1String(".")) parts.append(part);
  }
  return parts.join(QLatin1Char('/'));
}

std::vector<TExtractError> ExtractArchive(const QString& archive, const QString& baseDir,
                                          const TProgressSink& progress)
{
  std::vector<TExtractError> errors;
  int openError = 0;
  std::unique_ptr<zip_t, TZipCloser> za(
      zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &openError));
  if (!za) {
    errors.push_back({QString(), OpenErrorText(openError)});
    progress(TProgressKind::EndOfBatch, 0);
    return errors;
  }

  // First pass: decide what to write and how much, so the total is known
  // before the first byte.
  std::vector<TPlannedEntry> plan;
  qint64 total = 0;
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      errors.push_back({QStringLiteral("#%1").arg(i), QString::fromUtf8(zip_strerror(za.get()))});
      continue;
    }
    // The bytes as stored: libzip's own guess for a name not marked UTF-8
    // is code page 437.
    const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
    const QString name = raw ? ZipEntryName(QByteArray(raw)) : QString::fromUtf8(st.name);

    TPlannedEntry entry;
    entry.Index = zip_uint64_t(i);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za.get(), entry.Index, 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX)
      entry.UnixMode = attributes >> 16;

    if ((entry.UnixMode & UnixTypeMask) == UnixSymlink) {
      errors.push_back({name, Text("символьні посилання не розпаковуються")});
      continue;
    }
    const std::optional<QString> path = SafeRelativePath(name);
    if (!path) {
      errors.push_back({name, Text("шлях веде за межі папки інсталяції, файл пропущено")});
      continue;
    }
    // Folders end in a slash; some Windows archivers mark them only with the
    // MS-DOS directory attribute (low byte of the external attributes).
    entry.IsDir = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')) ||
                  (entry.UnixMode & UnixTypeMask) == UnixDirectory ||
                  (opsys != ZIP_OPSYS_UNIX && (attributes & DosDirectory) &&
                   (st.valid & ZIP_STAT_SIZE) && st.size == 0);
    if (path->isEmpty()) {
      if (!entry.IsDir) errors.push_back({name, Text("порожнє ім'я файлу")});
      continue;
    }
    entry.Path = *path;
    if (!entry.IsDir) {
      entry.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(
                                                    st.size, std::numeric_limits<qint64>::max()))
                                              : 0;
      total = SaturatingAdd(total, entry.Size);
    }
    if (st.valid & ZIP_STAT_MTIME) entry.Modified = QDateTime::fromSecsSinceEpoch(st.mtime);
    plan.push_back(entry);
  }

  progress(TProgressKind::TotalSize2Process, total);

  const QDir base(baseDir.isEmpty() ? QDir::currentPath() : baseDir);
  for (const TPlannedEntry& entry : plan) {
    const QString target = base.filePath(entry.Path);
    if (entry.IsDir) {
      if (!QDir().mkpath(target))
        errors.push_back({entry.Path, Text("не вдалося створити папку")});
      continue;
    }
    if (std::optional<QString> reason = WriteEntry(za.get(), entry, target, progress))
      errors.push_back({entry.Path, *reason});
  }

  progress(TProgressKind::EndOfBatch, 0);
  return errors;
}
