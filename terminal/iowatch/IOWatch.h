#pragma once
#include <QString>

#include <cstdint>

// The I/O watch window's logic (the window: Iowatch1.h, TIOWatch).
// The board's digital I/O as the I/O watch window shows it: two banks of
// sixteen inputs and sixteen outputs, the inputs' latched edges and the input
// simulation, one 16-bit register each (bit i = point i of the bank).

// The window's columns of sixteen check boxes, one register each.
enum class IOColumn {
    B0Status, B0REdge, B0FEdge, B0Simulated, B0SimStatus,
    B1Status, B1REdge, B1FEdge, B1Simulated, B1SimStatus,
    B0Outputs, B1Outputs,
};
constexpr int kIOColumnCount = 12;
constexpr int kIOPoints = 16;

constexpr uint16_t kRegInputsB0 = 0x1100;
constexpr uint16_t kRegOutputsB0 = 0x1101;
constexpr uint16_t kRegInputsB1 = 0x1102;
constexpr uint16_t kRegOutputsB1 = 0x1103;
constexpr uint16_t kRegRisingB0 = 0x1104;
constexpr uint16_t kRegRisingB1 = 0x1105;
constexpr uint16_t kRegFallingB0 = 0x1106;
constexpr uint16_t kRegFallingB1 = 0x1107;
constexpr uint16_t kRegSimEnableB0 = 0x1108;
constexpr uint16_t kRegSimEnableB1 = 0x1109;
constexpr uint16_t kRegSimMaskB0 = 0x110A;
constexpr uint16_t kRegSimMaskB1 = 0x110B;
constexpr uint16_t kRegSimStateB0 = 0x110C;
constexpr uint16_t kRegSimStateB1 = 0x110D;

// The register of a column, and whether a click in it writes (the input
// states are read only).
uint16_t IOColumnRegister(IOColumn column);
bool IOColumnWritable(IOColumn column);
// The bank (0 or 1) a column belongs to.
int IOColumnBank(IOColumn column);

// The order in which a refresh reads the fourteen registers.
constexpr int kIOReadCount = 14;
extern const uint16_t kIOReadOrder[kIOReadCount];

// What a refresh shows (the I/O watch window implements it).
class IOWatchView {
public:
    virtual ~IOWatchView() = default;
    // Caption "I/O Watch Window (ONLINE)".
    virtual void ShowIOWatchOnline() = 0;
    // Box i of the column := bit i of bits.
    virtual void ShowIOColumn(IOColumn column, uint16_t bits) = 0;
    // The bank's enable box, and its Simulated and Sim. Status boxes enabled.
    virtual void ShowIOSimulation(int bank, bool on) = 0;
};
void SetIOWatchView(IOWatchView* view);

// The fixed text that names point i: "B0_Digital_In[3]", "B1_Digital_Out[15]".
QString IOPointText(int bank, bool output, int point);
// The name of the program's first STRING constant whose value is that text;
// empty when there is none.
QString IOPointName(int bank, bool output, int point);

// A click: the sixteen boxes of a writable column packed into its register,
// one write; a bank's enable box writes 1 or 0. 0 ok, 1 failed (the window
// does not report it: the next refresh shows what the board holds).
int WriteIOColumn(IOColumn column, uint16_t bits);
int WriteIOSimulation(int bank, bool on);

// Packs sixteen states into bits (bit i := state i).
uint16_t PackIOBits(const bool (&states)[kIOPoints]);

// Reads the board's I/O registers for the I/O watch window and shows them,
// run by the terminal loop between status polls while IOWatchRefreshDue is 1
// and the board is not in boot mode. 0 ok (the loop clears the flag), 1 a read
// failed (the loop goes offline).
int RefreshIOWatch();
