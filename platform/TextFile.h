#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files of the program are 8-bit Windows-1252 text with CR LF line ends;
// LF-only files are read too.
QString FromAnsi(const QByteArray& bytes);
QByteArray ToAnsi(const QString& text);

// Splits file bytes into lines, accepting CR LF and LF (a last line without an end is kept).
QList<QByteArray> SplitLines(const QByteArray& bytes);
// Joins lines with CR LF after each.
QByteArray JoinLinesCrLf(const QList<QByteArray>& lines);

// Reads a whole file; false when it cannot be opened.
bool ReadFileBytes(const QString& path, QByteArray& bytes);
// Writes a whole file through a temporary file that is renamed over the target,
// so a failed write never leaves a half-written file. False on any failure.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a Windows-1252 text file as lines (false when it cannot be opened).
bool ReadTextLines(const QString& path, QStringList& lines);
// Writes lines as Windows-1252 text with CR LF, atomically.
bool WriteTextLines(const QString& path, const QStringList& lines);
