#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// The plate-motor catalogue: row 0 "<< Custom >>" (all values 0), rows 1..9
// the maker's motor models, row 10 empty (it ends the list). The models are
// product data shipped beside the program in "CamMotors.txt"; a row the file
// does not give stays empty, so no motor values are ever made up.
struct CamMotorDef {
    char name[20];
    int32_t motorR;
    int32_t motorL;
    int32_t feedbackPpr;
    int32_t newDrive; // 0 or 1
};

constexpr int kCamMotorRows = 11;
constexpr int kCamFirstModelRow = 1;
constexpr int kCamLastModelRow = 9;
extern CamMotorDef CamMotorTable[kCamMotorRows];

// The product data file: text (Windows-1252, CR LF or LF), one model a line:
//     row;name;motorR;motorL;feedbackPpr;newDrive
// row 1..9, name 1..19 characters without ";" or control characters, the
// numbers decimal integers
// (newDrive 0 or 1). Blank lines and lines starting with "#" are comments.
QString CamMotorTablePath();
// Rows 1..9 emptied, then filled from the file; a malformed line or a repeated
// row is left out and described in problems. Returns the number of rows loaded
// (0 when the file is missing: only "<< Custom >>" remains).
int LoadCamMotorTable(const QString& path, QStringList* problems = nullptr);
// The same for the lines of a file already read.
int TakeCamMotorLines(const QStringList& lines, QStringList* problems = nullptr);
// The names up to the first empty one (the plate-motor combo's items).
QStringList CamMotorNames();
// Rows 1..9 emptied (for tests).
void ResetCamMotorTable();
