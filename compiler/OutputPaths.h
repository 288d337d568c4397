#pragma once
#include "platform/Paths.h"

#include <QString>

// Where a source file's listing and board image go: beside it, with the
// extension of its file name replaced. Every part of the program that derives
// those paths (compile, listing window, download) uses these.

// The source path with the extension of its file name removed: from the last
// '.' of the file name on. A dot in a folder name is no extension, and a name
// without a dot stays as it is.
QString OutputBaseFor(const QString& sourcePath);

inline QString ListingPathFor(const QString& outputBase) { return outputBase + QStringLiteral(".LST"); }
inline QString ImagePathFor(const QString& outputBase) { return outputBase + QStringLiteral(".BOBJ"); }
