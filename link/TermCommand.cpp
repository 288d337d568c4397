/*
 * Builds a text command frame for the board into the shared TermCmdFrame buffer and writes it to
 * the board's command registers. BuildTermCommand lays out STX, a two-hex-digit length, the
 * opcode, the operands from the shared TermCmd arrays, a checksum and ETX. SendTermCommand sends
 * the frame that BuildTermCommand left behind, so it must be called after it. It first waits for
 * the mailbox busy bit to clear, then writes the frame, then the host control word.
 */
#include "link/TermCommand.h"

#include "platform/settings/Settings.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kBusyWaitMs = 3000;
constexpr int kOperandKindReal = 5;
constexpr int kOperandKindString = 9;
// STX, 0, L, L, opcode, opcode, blank, checksum, checksum, ETX.
constexpr size_t kShortestFrame = 10;

void AppendHex(std::string& text, uint32_t value, const char* format)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, format, static_cast<unsigned>(value));
    text += digits;
}

// Each operand is its kind's low hex digit, then its value, then a blank; every string operand
// quotes the same shared TermCmdString.
std::string OperandText(int i)
{
    std::string text;
    AppendHex(text, TermCmdKinds[i] & 0x0F, "%X");
    if (TermCmdKinds[i] == kOperandKindReal) {
        uint32_t bits = 0;
        // The real's first four bytes are copied as raw bits and written as hex.
        std::memcpy(&bits, &TermCmdReals[i], sizeof bits);
        AppendHex(text, bits, "%X");
    } else if (TermCmdKinds[i] == kOperandKindString) {
        text += '\'';
        text.append(TermCmdString, strnlen(TermCmdString, sizeof TermCmdString));
        text += '\'';
    } else {
        AppendHex(text, uint32_t(TermCmdInts[i]), "%X");
    }
    text += ' ';
    return text;
}

} // namespace

// The sum wraps at 8 bits and is inverted, so bytes summing to 0x1F0 give ~0xF0 = 0x0F.
uint8_t FrameChecksum(const char* text)
{
    uint8_t sum = 0;
    for (const char* p = text; *p; ++p)
        sum = uint8_t(sum + uint8_t(*p));
    return uint8_t(~sum);
}

void BuildTermCommand(uint32_t opcode, int operandCount)
{
    std::string frame;
    frame += kStx;
    frame += "000";
    AppendHex(frame, opcode & 0xFF, "%02X");
    frame += ' ';
    const int count = std::clamp(operandCount, 0, kTermOperandSlots);
    for (int i = 0; i < count; ++i)
        frame += OperandText(i);
    char length[3];
    // Counts everything after STX up to the last blank; opcode 0x12 with no operands gives "0"
    // "06" "12" " ", length 6.
    std::snprintf(length, sizeof length, "%02X", static_cast<unsigned>((frame.size() - 1) & 0xFF));
    frame[2] = length[0];
    frame[3] = length[1];
    AppendHex(frame, FrameChecksum(frame.c_str() + 1), "%02X");
    frame += kEtx;
    const size_t n = std::min(frame.size(), sizeof TermCmdFrame - 1);
    std::memcpy(TermCmdFrame, frame.data(), n);
    TermCmdFrame[n] = '\0';
}

int SendTermCommand()
{
    const size_t length = strnlen(TermCmdFrame, sizeof TermCmdFrame);
    if (length < kShortestFrame || length > size_t(kTermFrameMax))
        return kTermFrameTooLong;
    // Two frame bytes per register: 10 bytes take 5 registers and 11 take 6.
    const uint16_t registers = uint16_t((length + 1) / 2);
    const uint8_t unit = uint8_t(Settings.BoardNodeId);

    const uint32_t firstRead = TheClock().TickMs();
    // Polls with no pause; the unsigned subtraction stays right when the tick counter wraps.
    for (;;) {
        uint32_t mailbox = 0;
        if (ReadRegValue(unit, kRegMailboxStatus, 2, mailbox) != 0)
            return kTermStatusFailed;
        BoardMailboxStatus = mailbox;
        if (!(BoardMailboxStatus & kMailboxBusy))
            break;
        if (TheClock().TickMs() - firstRead > kBusyWaitMs)
            return kTermBoardBusy;
    }

    // The board takes a command when the command-present bit rises. A
    // command sent before the board's reply to the last one was taken still
    // has the bit set: it is cleared first, so this one is not lost.
    if (HostControlWord & kHostCommandPresent) {
        HostControlWord &= ~(kHostCommandPresent | kHostReplyTaken);
        if (WriteRegs(unit, kRegHostControl, 2, &HostControlWord) != 0)
            return kTermBoardBusy;
    }
    // The length field holds the register count minus one.
    HostControlWord = (HostControlWord & ~(kMailboxLengthMask | kHostReplyTaken)) |
                      uint32_t(registers - 1) << kMailboxLengthShift | kHostCommandPresent;
    // Zero-filled, so an odd-length frame's last register is padded with a zero byte.
    uint8_t image[kTermFrameMax] = {};
    std::memcpy(image, TermCmdFrame, length);
    if (WriteRegs(unit, kRegCommandFrame, registers, image) != 0)
        return kTermBoardBusy;
    // The control word goes last, so the command-present bit rises only once the whole frame is in
    // place.
    return WriteRegs(unit, kRegHostControl, 2, &HostControlWord) != 0 ? kTermBoardBusy : kTermSent;
}
