#pragma once
#include <QByteArray>
#include <QString>

// Message text files ("*.msg"): 4096 Windows-1252 lines with CR LF, for each
// message m = 0..511 the eight lines "Msg %04d: L0: <text>" .. "Msg %04d: L7: <text>".
// Reading takes each line whole (CR LF or LF, a last line without its end
// too), skips its fixed 14-character part and keeps at most 32 characters of
// the rest; a shorter line gives an empty text.

constexpr int kMsgFileLines = 4096;
constexpr int kMsgLinePrefix = 14;

// The file's bytes for the texts of MsgText.
QByteArray MsgFileBytes();
// Takes file bytes into MsgText line by line, as far as they go (texts of
// lines the file does not have stay as they were).
void TakeMsgFileBytes(const QByteArray& bytes);

// Writes MsgText to path (atomically): false when the file cannot be written.
bool SaveMsgFile(const QString& path);
// Reads path into MsgText: false (MsgText unchanged) when it cannot be read.
bool LoadMsgFile(const QString& path);
