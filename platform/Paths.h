#pragma once
#include <QString>

// The shell's known folders as this program uses them.
// The per-user, non-roaming application-data folder (XDG data home on Linux).
QString LocalAppDataDir();
// The user's Documents folder.
QString DocumentsDir();
// The folder of the program file, with a trailing separator.
QString ProgramDir();
// Joins a folder and a name with one separator.
QString JoinPath(const QString& folder, const QString& name);
// The file-name part of a path: the text after its last folder separator. A
// path in Windows form ("C:\\work\\prog.mrv", "C:prog.mrv"), as settings and
// files carried over from a Windows machine hold them, splits at '\\' and
// ':' too.
QString PathFileName(const QString& path);
// Where that part begins.
qsizetype PathFileNameStart(const QString& path);
