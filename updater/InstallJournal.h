// The journal of an update in progress: a small file in the installation
// folder that says what the update has made so far, so that the run after a
// kill can finish or undo it.
//
// One line per step, appended before the step is taken (a kill between the
// two leaves a line for something that is not there, which recovery skips):
//
//   glyphsmith-updater-journal 1
//   folder <path>                        a folder the update made
//   file <folder> <name> <new> <old> <0|1>
//                                        a file: its folder, its name, the
//                                        temporary holding the new bytes, the
//                                        name the old file is kept under, and
//                                        whether there was an old file
//   renaming                             every new file is complete and on disk
//   done                                 every new file is in place
//
// Fields are percent-encoded (names may hold spaces or line breaks). A line
// that is cut short or cannot be read ends the journal.
#pragma once

#include "updater/InstallFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

inline constexpr char JournalName[] = ".updater-journal";

enum class TJournalStage {
    Staging,  // temporaries being written: undo
    Renaming,  // files being renamed into place: undo from the kept old files
    Done,  // all in place: only the old files and the journal are left to remove
};

struct TJournalFile {
    QString Folder;  // relative to the installation folder, "" for itself
    QByteArray Name;  // the file's own name in that folder
    QByteArray Temporary;  // the new bytes until renamed
    QByteArray Backup;  // the old file while the new one is renamed in
    bool Replaces = false;  // there was a file of that name before the update
};

struct TJournal {
    TJournalStage Stage = TJournalStage::Staging;
    QStringList MadeFolders;  // in the order made
    std::vector<TJournalFile> Files;
};

QByteArray JournalHeader();
QByteArray FolderLine(const QString& folder);
QByteArray FileLine(const TJournalFile& file);
QByteArray StageLine(TJournalStage stage);

TJournal ParseJournal(const QByteArray& text);

// The journal file, open, locked by this process for as long as it lives.
class TJournalWriter {
public:
    // Makes a new journal in the folder; false (with `reason`) when one is
    // there already or it cannot be made.
    bool Create(int baseFd, QString& reason);
    // Takes over the journal a killed run left, to recover from it. False when
    // there is none, or (with `reason`) when it cannot be taken over: a live
    // run holds it, say.
    bool OpenLeftOver(int baseFd, QByteArray& text, QString& reason);

    bool IsOpen() const { return fd_.IsOpen(); }
    // Adds a line; with `sync`, waits until it is on disk.
    bool Append(const QByteArray& line, bool sync, QString& reason);
    // The update is over one way or the other: the journal goes.
    void Remove();

private:
    int baseFd_ = -1;
    TFd fd_;
};
