// Writing the files the tools and the editor make (exported pictures,
// previews, printed sheets, catalogues, styles): whole or not at all, and a
// failure told with its cause.
//
// The bytes are streamed through TSafeFile, so the earlier file of the same
// name stays byte for byte until the new one is complete and on disk; a full
// disk or a failing drawing leaves it as it was and no empty file behind.
// A FIFO or a device named as the output (/dev/stdout, /dev/null) is written
// straight: there is nothing to replace, and its own errors are the cause. It
// is opened without waiting, so a FIFO nobody reads is refused, not waited
// on. Links at the name are followed only as the system would (SafeFile.h).
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class TOutputFile : public QIODevice {
public:
    explicit TOutputFile(const QString& path);
    ~TOutputFile() override;  // an uncommitted write is given up

    // Opens for writing; false with Cause() when the file cannot be made.
    bool Open();
    // Puts the file in place; false with Cause() when any write failed.
    bool Commit();
    // Gives up the write; the earlier file stays.
    void Cancel();
    // Why the file could not be written, in the system's language; empty
    // while nothing failed.
    QString Cause() const;

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool Flush();

    struct TState;
    std::unique_ptr<TState> State;
};

struct TOutputResult {
    bool Ok = false;
    // Why the file was not written; empty when the drawing itself failed.
    QString Cause;
};

// Opens `path`, lets `write` produce the bytes into it and commits them.
// `write` returns false when it could not draw (nothing is written then).
TOutputResult WriteOutput(const QString& path, const std::function<bool(QIODevice&)>& write);
TOutputResult WriteOutputBytes(const QString& path, const QByteArray& bytes);

// "cannot write PATH: CAUSE", or "cannot draw PATH" when the drawing failed.
QString OutputFailureText(const QString& path, const TOutputResult& result);

// A scratch file rewritten often (the editor's picture of its view): replaced
// whole by a rename from a fresh temporary like any output, but without
// waiting for the disk; whatever is at the name (a link, a FIFO) is replaced,
// never written through. A failed write leaves the earlier file.
TOutputResult WriteScratchBytes(const QString& path, const QByteArray& bytes);
