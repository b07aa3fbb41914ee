/*
 * Turns the steps of an update into lines of text and back, and keeps their file under an
 * exclusive lock. The line builders leave out the line break; Append adds it, and ParseJournal
 * takes it as proof that a line is complete. A TJournalWriter must succeed in Create or
 * OpenLeftOver before Append is called. The lock lasts as long as the descriptor, so closing that
 * lets other runs in.
 */
#include "updater/InstallJournal.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Header = QByteArrayLiteral("glyphsmith-updater-journal 1");

// Encoding turns a space into %20 and a line break into %0A, so neither can be mistaken for the
// separators that ParseJournal splits on.
QByteArray Field(const QByteArray& bytes)
{
    return bytes.toPercentEncoding();
}
QByteArray Field(const QString& text)
{
    return Field(text.toUtf8());
}

QByteArray Unfield(const QByteArray& field)
{
    return QByteArray::fromPercentEncoding(field);
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, data, std::size_t(left));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        left -= done;
    }
    return true;
}

}  // namespace

QByteArray JournalHeader()
{
    return Header;
}

QByteArray FolderLine(const QString& folder)
{
    return "folder " + Field(folder);
}

// A file directly in the installation folder has an empty Folder, which leaves two spaces after
// "file". The parser's split keeps empty pieces, so the line still counts six fields.
QByteArray FileLine(const TJournalFile& file)
{
    return "file " + Field(file.Folder) + ' ' + Field(file.Name) + ' ' + Field(file.Temporary) + ' ' +
           Field(file.Backup) + (file.Replaces ? " 1" : " 0");
}

QByteArray StageLine(TJournalStage stage)
{
    switch (stage) {
    case TJournalStage::Staging: return "staging";
    case TJournalStage::Renaming: return "renaming";
    case TJournalStage::Done: return "done";
    }
    return {};
}

TJournal ParseJournal(const QByteArray& text)
{
    TJournal journal;
    QList<QByteArray> lines = text.split('\n');
    // A text ending in a line break gives an empty last piece, and "...\nfold" gives "fold";
    // either is dropped. Split returns at least one piece even for empty text, so there is one to
    // remove.
    lines.removeLast();  // what follows the last line break was cut short
    // The result is then an empty journal in the Staging stage, which gives recovery nothing to
    // undo.
    if (lines.isEmpty() || lines.front() != Header)
        return journal;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() == 2 && fields[0] == "folder") {
            journal.MadeFolders.append(QString::fromUtf8(Unfield(fields[1])));
        } else if (fields.size() == 6 && fields[0] == "file" && (fields[5] == "0" || fields[5] == "1")) {
            journal.Files.push_back({QString::fromUtf8(Unfield(fields[1])), Unfield(fields[2]), Unfield(fields[3]),
                                     Unfield(fields[4]), fields[5] == "1"});
        } else if (fields.size() == 1 && fields[0] == StageLine(TJournalStage::Renaming)) {
            journal.Stage = TJournalStage::Renaming;
        } else if (fields.size() == 1 && fields[0] == StageLine(TJournalStage::Done)) {
            journal.Stage = TJournalStage::Done;
        } else {
            // Stops instead of skipping, so what is returned is an unbroken run of steps from the
            // start.
            break;
        }
    }
    return journal;
}

bool TJournalWriter::Create(int baseFd, QString& reason)
{
    baseFd_ = baseFd;
    fd_.Reset(::openat(baseFd, JournalName, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd_.IsOpen()) {
        reason = QStringLiteral("не вдалося створити журнал оновлення %1: %2")
                     .arg(QString::fromLatin1(JournalName), ErrnoText(errno));
        return false;
    }
    ::flock(fd_.Get(), LOCK_EX);
    // Another run may have taken the new, still empty journal for a killed
    // run's and removed it before the lock was ours.
    struct stat opened {
    }, named{};
    if (::fstat(fd_.Get(), &opened) != 0 || ::fstatat(baseFd, JournalName, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        reason = QStringLiteral("папку інсталяції зараз оновлює інша програма");
        // Only the descriptor is closed. Remove would unlink by name, and that name may now belong
        // to the other run's journal.
        fd_.Reset();
        return false;
    }
    if (!Append(Header, false, reason)) {
        Remove();
        return false;
    }
    return true;
}

bool TJournalWriter::OpenLeftOver(int baseFd, QByteArray& text, QString& reason)
{
    baseFd_ = baseFd;
    reason.clear();
    TFd fd(::openat(baseFd, JournalName, O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen()) {
        // A link planted under the journal's name is no journal of ours: it is
        // never followed, and making the new journal then fails.
        if (errno != ENOENT)
            reason = QStringLiteral("не вдалося відкрити журнал оновлення %1: %2")
                         .arg(QString::fromLatin1(JournalName), ErrnoText(errno));
        return false;
    }
    // Does not wait for the lock: a live run holds it until it ends, and the user is told at once
    // instead.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        reason = QStringLiteral("папку інсталяції зараз оновлює інша програма");
        return false;
    }
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        // Reading at text.size() continues after the bytes already gathered, also when a signal
        // interrupts the call.
        const ssize_t n = ::pread(fd.Get(), buffer, sizeof buffer, text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    // The descriptor is taken over only once locked and read; on the earlier returns the local
    // owner closes it and IsOpen stays as it was.
    fd_ = std::move(fd);
    return true;
}

bool TJournalWriter::Append(const QByteArray& line, bool sync, QString& reason)
{
    if (!WriteAll(fd_.Get(), line + '\n') || (sync && ::fdatasync(fd_.Get()) != 0)) {
        reason = QStringLiteral("не вдалося записати журнал оновлення: %1").arg(ErrnoText(errno));
        return false;
    }
    return true;
}

void TJournalWriter::Remove()
{
    // Does nothing without an open journal, so a caller may use it when no step was recorded. The
    // name goes before the lock does, and baseFd_ is only borrowed, so the folder must still be
    // open here.
    if (!fd_.IsOpen())
        return;
    ::unlinkat(baseFd_, JournalName, 0);
    ::fsync(baseFd_);
    fd_.Reset();
}
