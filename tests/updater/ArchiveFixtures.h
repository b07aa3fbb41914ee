#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Helpers that make real archives with outside tools (Info-ZIP's zip and
// Python's zipfile), so the extractor is tried on what other programs write.

// Runs `program` with `args` in `workDir`; true when it exits with 0.
bool RunTool(const QString& program, const QStringList& args, const QString& workDir = QString());

// Whether zip and python3 are at hand.
bool HaveZipTool();
bool HavePython();

// Runs a Python snippet; sys.argv[1:] are `args`.
bool RunPython(const QString& code, const QStringList& args = {});

// Writes files (relative name -> bytes) under `dir`, creating folders.
void WriteTree(const QString& dir, const QMap<QString, QByteArray>& files);

// Every regular file under `dir`, relative name -> bytes.
QMap<QString, QByteArray> ReadTree(const QString& dir);

QByteArray ReadBytes(const QString& path);

// Everything under `dir`, links never followed: relative name -> its kind,
// permission bits and bytes (a file), its target (a link) or nothing more (a
// folder). Two equal snapshots are the same folder, hidden files included.
QMap<QString, QByteArray> FolderSnapshot(const QString& dir);

// Deterministic, poorly compressible bytes.
QByteArray NoiseBytes(int size, quint32 seed);
