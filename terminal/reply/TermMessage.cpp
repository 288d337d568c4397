/*
 * Turns a terminal command or a board reply, held in the shared TermCmd* operand arrays, into a
 * coloured line of terminal output. PrintTermMessage decides whether anything is printed. A PRINT
 * of the driver-status object only updates BoardStatusWord, an echo prints the command as sent,
 * and a watch hook may swallow the reply. Otherwise PrintReply chooses a form by opcode. Operands
 * are rendered by their kind: reals, names with numeric fallbacks, the command's string, and
 * memory addresses with a size letter. BREAK also updates the program counter, and LIST updates
 * the last poll time.
 */
#include "terminal/reply/TermMessage.h"

#include "compiler/Listing.h"
#include "link/BoardState.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "terminal/history/BoardErrors.h"
#include "terminal/reply/TermNames.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/reply/TermReply.h"
#include "terminal/TerminalState.h"

#include <QByteArray>

#include <cstring>

namespace {

enum : uint32_t {
    kOpPrint = 29,
    kOpList = 30,
    kOpTrace = 35,
    kOpBreak = 37,
    kOpError = 39,
};
enum : uint8_t {
    kKindReal = 5,
    kKindVariable = 6,
    kKindIndirect = 7,
    kKindObject = 8,
    kKindString = 9,
    kKindCode = 10,
    kKindMemByte = 11,
    kKindMemWord = 12,
    kKindMemDouble = 13,
    kKindMemReal = 14,
};
constexpr int32_t kDriverStatus = 104;

// The string may fill its buffer with no terminator, so strnlen limits the length to the buffer
// size.
std::string CommandText() { return std::string(TermCmdString, strnlen(TermCmdString, sizeof TermCmdString)); }

// The variable's name, or the number in the form "V%03d".
std::string VariableText(int32_t number)
{
    const std::string name = TermVariableName(number);
    // An unnamed variable 7 prints as V007; a number of four or more digits prints in full.
    return name.empty() ? TermFormat("V%03d", number) : name;
}

std::string ObjectText(int32_t number)
{
    const std::string name = TermObjectName(number);
    return name.empty() ? TermFormat("%d", number) : name;
}

std::string LabelText(int32_t codeIndex)
{
    const std::string name = TermLabelName(codeIndex);
    return name.empty() ? TermFormat("%d", codeIndex) : name;
}

// Maps kinds 11 to 14 to B, W, D and R. Callers reach this only with memory kinds, through
// IsMemory or the four memory cases.
char MemoryLetter(uint8_t kind) { return "BWDR"[kind - kKindMemByte]; }

bool IsMemory(uint8_t kind) { return kind >= kKindMemByte && kind <= kKindMemReal; }

// The thing a PRINT reply printed (operand 1) with its value (operand 0).
std::string PrintedValueText()
{
    const uint8_t what = TermCmdKinds[1];
    const int32_t number = TermCmdInts[1];
    const uint32_t address = uint32_t(number);
    // The kind of operand 0 decides between the real form and the integer form. In the integer
    // form, 255 shows as "255 (FFH)".
    const bool real = TermCmdKinds[0] == kKindReal;
    const int32_t value = TermCmdInts[0];
    const std::string realText = real ? TermReal(TermCmdReals[0]) : std::string();
    const std::string both = TermFormat("%d (%XH)", value, uint32_t(value));
    switch (what) {
    case kKindVariable: return VariableText(number) + " := " + (real ? realText : both);
    // Indirect targets show the value in decimal only, with no hex form.
    case kKindIndirect: return "#" + VariableText(number) + " := " + (real ? realText : TermFormat("%d", value));
    case kKindObject: return ObjectText(number) + " := " + (real ? realText : both);
    // The address is shown in hex after %MB, %MW or %MD, and the value is padded in hex to the
    // cell's width. A byte holding 10 at 1A0 gives "%MB1A0 := 10 (0AH)".
    case kKindMemByte: return TermFormat("%%MB%X := %d (%02XH)", address, value, uint32_t(value));
    case kKindMemWord: return TermFormat("%%MW%X := %d (%04XH)", address, value, uint32_t(value));
    case kKindMemDouble: return TermFormat("%%MD%X := %d (%08XH)", address, value, uint32_t(value));
    // A real memory cell takes its value from TermOperandReal(0) and ignores the kind of operand
    // 0.
    case kKindMemReal: return TermFormat("%%MR%X := ", address) + PrintfReal(TermOperandReal(0), false);
    default: return real ? realText : both;
    }
}

// The header of a reply: "<< origin MNEMONIC ".
std::string ReplyHeader()
{
    return TermFormat("<< %d ", int(TermReplyOrigin)) + TermMnemonic(TermCmdOpcode) + " ";
}

std::string OperandsText()
{
    std::string text;
    const int count = TermOperandCount(TermCmdOpcode);
    for (int i = 0; i < count; ++i)
        text += EchoOperandText(i);
    return text;
}

void Print(TerminalOutput& output, const std::string& text, TermColour colour)
{
    PrintTerminalLine(output, FromAnsi(QByteArray::fromStdString(text)), colour);
}

bool IsDriverStatusPrint()
{
    // The printed target is the object numbered kDriverStatus. PrintTermMessage stores that value
    // instead of printing it.
    return TermCmdOpcode == kOpPrint && TermCmdKinds[1] == kKindObject && TermCmdInts[1] == kDriverStatus;
}

void PrintReply(TerminalOutput& output)
{
    switch (TermCmdOpcode) {
    case kOpPrint: Print(output, ReplyHeader() + PrintReplyText(), TermColour::Blue); break;
    case kOpList:
        Print(output, ListReplyText(), TermColour::Grey);
        // A LIST reply records its arrival time in LastPollTick.
        LastPollTick = TheClock().TickMs();
        break;
    case kOpTrace: Print(output, PositionReplyText("<< PROGRAM EXECUTION TRACED AT LINE: "), TermColour::Green); break;
    case kOpBreak:
        // BREAK stores operand 0 as the program counter before printing where the program stopped.
        ProgramCounter = uint32_t(TermCmdInts[0]);
        Print(output, PositionReplyText("<< PROGRAM EXECUTION BREAK AT LINE: "), TermColour::Green);
        break;
    case kOpError:
        // An ERROR with code 0 is the board's ready report, printed in green. Any other code is
        // looked up as a message and printed in red.
        if (TermCmdInts[0] == 0)
            Print(output, "<< SYSTEM READY", TermColour::Green);
        else
            Print(output, ErrorReplyText(), TermColour::Red);
        break;
    default: Print(output, ReplyHeader() + OperandsText(), TermColour::Blue); break;
    }
}

} // namespace

std::string EchoOperandText(int i)
{
    const int32_t value = TermCmdInts[i];
    const uint8_t kind = TermCmdKinds[i];
    switch (kind) {
    case kKindReal: return TermReal(TermCmdReals[i]) + " ";
    case kKindVariable: return VariableText(value) + " ";
    case kKindIndirect: return "#" + VariableText(value) + " ";
    case kKindObject: return ObjectText(value) + " ";
    case kKindString: return "'" + CommandText() + "' ";
    case kKindCode: return LabelText(value) + " ";
    case kKindMemByte:
    case kKindMemWord:
    case kKindMemDouble:
    // In echo form, addresses are unpadded hex followed by a space, as in "%MW1F ".
    case kKindMemReal: return TermFormat("%%M%c%X ", MemoryLetter(kind), uint32_t(value));
    default: return TermFormat("%d ", value);
    }
}

std::string ListOperandText(int i)
{
    const int32_t value = TermCmdInts[i];
    const uint8_t kind = TermCmdKinds[i];
    switch (kind) {
    // List lines pass 9 to TermReal and add no trailing space, unlike the echo form.
    case kKindReal: return TermReal(TermCmdReals[i], 9);
    case kKindVariable: return VariableText(value);
    case kKindIndirect: return "#" + VariableText(value);
    case kKindObject: return ObjectText(value);
    case kKindString: return CommandText();
    case kKindCode: return LabelText(value);
    default:
        if (IsMemory(kind))
            return TermFormat("%%M%c%06X", MemoryLetter(kind), uint32_t(value));
        return TermFormat("%d", value);
    }
}

std::string PrintReplyText()
{
    // A string in operand 0 is printed in quotes. It is shown as assigned only when operand 1 is
    // an object.
    if (TermCmdKinds[0] != kKindString)
        return PrintedValueText();
    const std::string quoted = "'" + CommandText() + "'";
    if (TermCmdKinds[1] == kKindObject)
        return ObjectText(TermCmdInts[1]) + " := " + quoted;
    return quoted;
}

std::string PositionReplyText(const char* what)
{
    const int32_t line = TermCmdInts[0];
    const std::string label = TermLabelName(line);
    return what + (label.empty() ? TermFormat(" %d", line) : TermFormat(" %d (", line) + label + ")");
}

std::string ErrorReplyText()
{
    std::string text = ReplyHeader() + "'" + BoardErrorMessage(TermCmdInts[0]) + "'";
    // Operand 1 is an address when its kind is double-word memory, shown in at least five hex
    // digits. Otherwise it is a line number.
    if (TermCmdKinds[1] == kKindMemDouble)
        return text + TermFormat(" AT ADDRESS: %05XH", uint32_t(TermCmdInts[1]));
    return text + TermFormat(" AT LINE: %d", TermCmdInts[1]);
}

void PrintTermMessage(TerminalOutput& output, bool echo, const WatchReplyHook& watch)
{
    // This is checked before the echo, so a driver-status PRINT is never printed, not even as an
    // echo.
    if (IsDriverStatusPrint()) {
        BoardStatusWord = uint16_t(TermCmdInts[0]);
        return;
    }
    if (echo) {
        Print(output, ">> 0 " + TermMnemonic(TermCmdOpcode) + " " + OperandsText(), TermColour::Black);
        return;
    }
    // A watch hook that returns 0 suppresses the reply. With no hook, every reply is printed.
    if (watch && watch() == 0)
        return;
    PrintReply(output);
}
