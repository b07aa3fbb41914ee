// The window's numbered cursors: the platform's standard ones under negative
// numbers, and the project's cursor files registered at start-up under
// positive ones. A number with nothing registered shows the default arrow.
#pragma once

#include <QCursor>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

struct TCursorFileEntry {
    int32_t Number;
    const char* File;  // relative to the start-up folder
};

// The 13 cursor files, in registration order.
const std::vector<TCursorFileEntry>& CursorFileTable();

class TCursorRegistry {
public:
    // Loads every file of the table from startDir + entry; a file that cannot
    // be loaded is left unregistered.
    void RegisterFiles(const QString& startDir);
    void Register(int32_t number, const QCursor& cursor) { Registered[number] = cursor; }
    bool IsRegistered(int32_t number) const { return Registered.count(number) != 0; }

    QCursor Cursor(int32_t number) const;

private:
    std::map<int32_t, QCursor> Registered;
};

// The standard cursor of a non-positive cursor number (0 is the default).
Qt::CursorShape StandardCursorShape(int32_t number);
