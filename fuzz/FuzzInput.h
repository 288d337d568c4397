#pragma once
// What the fuzz targets share: the input as a file's bytes or lines, a board
// type taken from the input, and a program state as it is at start-up.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The lines a text file of these bytes reads as (CR LF or LF, Windows-1252).
inline QStringList FuzzLines(const uint8_t* data, size_t size)
{
    QStringList lines;
    for (const QByteArray& line : SplitLines(FuzzBytes(data, size)))
        lines << FromAnsi(line);
    return lines;
}

// The first byte of the input chooses the board type (0 KXR, 1 QMZ, 2 XOL00CT),
// whose language tables are then loaded; data and size then skip it.
inline bool TakeFuzzBoard(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return false;
    static uint32_t loaded = ~0u;
    Settings = SettingsRecord{};
    Settings.TargetBoard = data[0] % 3;
    if (loaded != Settings.TargetBoard)
        LoadBoardTables(Settings.TargetBoard);
    loaded = Settings.TargetBoard;
    ++data;
    --size;
    return true;
}

// Aborts with a message: a finding of a target's own check.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)
