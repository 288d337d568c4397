#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Program source files: 8-bit Windows-1252 text, one editor line per text line,
// each ended by CR LF (LF alone is read too), with their "Backup_of_" and
// "AutoSave_of_" companions.

inline const QString kSourceFilter = QStringLiteral("MORVAN Source Files|*.mrv");
inline const QString kSourceExtension = QStringLiteral("MRV");

// The folder of a path; the current directory for a bare file name.
QString FolderPart(const QString& path);
// Folder of path + "Backup_of_" + its file name.
QString BackupPathFor(const QString& path);
// Folder of the current file + "AutoSave_of_" + its file name; a bare name
// (the untitled document) lands in the current directory.
QString AutoSavePathFor(const QString& currentFileName);

// Before a file is replaced: the file is copied to its backup name, which is
// replaced only once the whole copy is on the disk (an older backup stays as it
// was when the copy fails). True when the file does not exist; false with the
// cause otherwise. The file itself stays in place, so a save that then fails
// leaves it as it was.
[[nodiscard]] bool BackUpFile(const QString& path, const QString& backupPath, QString* error = nullptr,
                              QString* notSynced = nullptr);

// The file exists and its owner may write it (the read-only attribute is clear).
bool IsWritableSourceFile(const QString& path);
// The status bar's line for a copy that is saved but whose folder could not be
// synced to the disk (it may not survive a power loss).
QString NotSyncedStatusText(const QString& path, const QString& cause);

// Bytes of a file to editor lines and back. An empty text gives an empty file.
QStringList SourceLinesFromBytes(const QByteArray& bytes);
// False, with a message naming the line and the character, when a character
// cannot be stored in Windows-1252.
bool SourceBytesFromLines(const QStringList& lines, QByteArray& bytes, QString& error);

// Reads a whole source file; false with the reason when it cannot be read.
bool ReadSourceFile(const QString& path, QStringList& lines, QString& error);
// Writes a source file through a temporary file and a rename; false with the
// reason when the text cannot be stored or the file cannot be written (the
// file on disk is then unchanged).
bool WriteSourceFile(const QString& path, const QStringList& lines, QString& error);

// A number typed into an input box: decimal, anything else reads as 0.
int ReadDecimal(const QString& text);

// The Bookmarks page line of bookmark number 1..9: "n: Line m" (m 1-based) or
// "n: Unassigned" while line is -1.
QString BookmarkEntryText(int number, int line);
