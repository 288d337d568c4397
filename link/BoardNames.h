#pragma once
#include <QString>

// The names read from the board by the terminal's identification, as its name
// panel shows them. The terminal keeps the last ones here, where any window
// reads them (the labelling-machine panel shows the firmware and the
// application).
struct BoardNames {
    QString board;       // BRDNAME
    QString boot;        // BOOTNAME
    QString firmware;    // FWNAME
    QString application; // APPNAME
};

// What a name shows before it was read.
inline const QString kUnknownName = QStringLiteral("<< Unknown >>");

// The names of the last identification, each kUnknownName before the first
// (and after ResetBoardState).
const BoardNames& IdentifiedBoardNames();
void SetIdentifiedBoardNames(const BoardNames& names);
