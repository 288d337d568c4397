#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program are 8-bit Windows-1252 text with CR LF line ends;
// LF-only files are read too.
// Every byte value maps to one character and back: the five bytes that the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, so any file survives a read and a write.
QString FromAnsi(const QByteArray& bytes);
// A character that Windows-1252 cannot hold becomes "?".
QByteArray ToAnsi(const QString& text);
// As ToAnsi, but stops at the first character that Windows-1252 cannot hold:
// returns its index in text (out is then incomplete), or -1 when all of it fits.
qsizetype ToAnsiChecked(const QString& text, QByteArray& out);

// Splits file bytes into lines, accepting CR LF and LF (a last line without an end is kept).
QList<QByteArray> SplitLines(const QByteArray& bytes);
// Joins lines with CR LF after each.
QByteArray JoinLinesCrLf(const QList<QByteArray>& lines);

// Reads a whole file; false when it cannot be opened.
bool ReadFileBytes(const QString& path, QByteArray& bytes);
// Replaces a whole file through a temporary file beside it (platform/FileReplace.h):
// true only when the new bytes are on the disk under the target's name. On any
// failure the older file stays byte for byte, and error, when one is given,
// holds the cause as the system words it ("No space left on device").
// A folder that cannot be synced once the file is in place leaves it saved
// (true): its cause goes to notSynced when one is given, else a box through
// the UI service tells it (FolderNotSyncedText).
[[nodiscard]] bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                                       QString* notSynced = nullptr);
// The text that tells a file could not be saved: the file, then the cause.
QString FileNotSavedText(const QString& path, const QString& cause);
// The text that tells a file is saved but its folder could not be synced to
// the disk: the file, what it means, then the cause.
QString FolderNotSyncedText(const QString& path, const QString& cause);
// Tells FolderNotSyncedText in a box (warning icon) when cause is not empty.
void TellFolderNotSynced(const QString& path, const QString& cause);

// Reads a Windows-1252 text file as lines (false when it cannot be opened).
bool ReadTextLines(const QString& path, QStringList& lines);
// Writes lines as Windows-1252 text with CR LF, as WriteFileAtomically does.
[[nodiscard]] bool WriteTextLines(const QString& path, const QStringList& lines, QString* error = nullptr);
