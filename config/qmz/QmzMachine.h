#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// The machine models a QMZ board is built into, and the board's machine code:
// registers 80-81 (unit BoardNodeId) hold 1000 + the model's row, high word in
// register 80; the store command 0x2300-0x2301 (the value 1) makes the board
// keep its settings. Both need the QMZ firmware V1.06 or later.

struct QmzMachineDef {
    char name[32]; // NUL-terminated
    uint32_t machineType;   // 0 "Analog", 1 "Digital"
    uint32_t exams;         // 0 "Pan Only", 1 "Pan & Ceph"
    uint32_t digitalFormat; // 0 "Type A", 1 "Type B"
    uint32_t panel;         // 0 "Standard", 1 "Reduced"
};

// The models in row order, ended by a row whose name is empty.
constexpr int kQmzMachineTableRows = 8;
extern const QmzMachineDef QmzMachineTable[kQmzMachineTableRows];
// The names up to the empty one.
QStringList QmzMachineNames();

// The texts of the four features, in code order.
inline const QStringList kQmzMachineTypeTexts = {QStringLiteral("Analog"), QStringLiteral("Digital")};
inline const QStringList kQmzExamTexts = {QStringLiteral("Pan Only"), QStringLiteral("Pan & Ceph")};
inline const QStringList kQmzDigitalFormatTexts = {QStringLiteral("Type A"), QStringLiteral("Type B")};
inline const QStringList kQmzPanelTexts = {QStringLiteral("Standard"), QStringLiteral("Reduced")};

constexpr uint16_t kQmzMachineCodeRegister = 80;
constexpr uint16_t kQmzStoreRegister = 0x2300;
constexpr uint32_t kQmzStoreSettings = 1;
constexpr uint32_t kQmzMachineCodeBase = 1000;
constexpr uint32_t kQmzMachineFirmware = 0x10600; // V1.06

// The row a machine code stands for among rows names, or -1.
int QmzMachineRow(uint32_t code, int rows);

enum class QmzMachineResult {
    Done,
    NoLink,      // the link could not be opened
    NotQmz,      // the identification read failed or is not a QMZ board's
    OldFirmware, // below V1.06
    ReadFailed,
    WriteFailed, // the code or the store command
};

// Get: checks the board and reads its machine code into code.
QmzMachineResult ReadQmzMachineCode(uint32_t& code);
// Set: checks the board, writes the code of row, then the store command (not
// after a failed code write).
QmzMachineResult WriteQmzMachineCode(int row);

// What the machine selection tells for a result of Get (set false) or Set.
QString QmzMachineResultText(QmzMachineResult result, bool set);
