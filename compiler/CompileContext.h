#pragma once
#include <QString>

// The paths that the main window and the compiler hand to each other. They
// live here, below both, so that the compiler needs nothing of the main
// window; the main window, the download and the listing window include this
// header. All of it is used on the user-interface thread only.

// The name of a document that has never been saved.
inline const QString kNoNameFile = QStringLiteral("NoName00.MRV");

// Full path of the current source file; kNoNameFile (no folder) while the
// document is untitled. The main window sets it; every compile reads it.
extern QString CurrentFileName;
// The source path without the extension of its file name, written by every
// compile that is not check-only; the listing and the image are this path
// with ".LST" and ".BOBJ".
extern QString OutputBasePath;
// A path scratch: Save As builds its backup path in it. (A compile gives the
// paths it wrote back with its result, ProgramCompile.)
extern QString ScratchPath;

// Back to the start-up values (tests).
void ResetCompileContext();
