/*
 * Sends the terminal's program-control commands (Break, Start, Step, Continue, Reset) by filling
 * the shared command buffer and passing it to ExecTermCommand. It also switches the board's CAN
 * interface by rewriting the host control registers. Every Send function first checks the board
 * status for boot mode and refuses with a message. They return false only on that refusal; a
 * failed transmission still returns true, because ExecTermCommand reports it in the output.
 */
#include "terminal/command/ProgramControl.h"

#include "platform/settings/Settings.h"
#include "compiler/LanguageTables.h"
#include "compiler/Opcodes.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "platform/Clock.h"
#include "platform/UiService.h"
#include "terminal/command/ExecTermCommand.h"
#include "terminal/TerminalState.h"

namespace {

// Delay, in ms, after the reset command before SendResetBoardCommand returns.
constexpr uint32_t kResetSettleMs = 2000;

// Sets one operand of the command buffer: the operand kind is narrowed to a byte and the integer
// value is stored beside it.
void SetOperand(int slot, uint32_t kind, int32_t value)
{
    TermCmdKinds[slot] = uint8_t(kind);
    TermCmdInts[slot] = value;
}

// JMP to a code index (-1: where the program stands) with the step flag.
bool SendJump(TerminalOutput& output, int32_t codeIndex, int32_t step)
{
    if (RefusedInBootMode())
        return false;
    // Start jumps to code index 0 with step 0. Step passes -1 with step 1, and Continue passes -1
    // with step 0.
    TermCmdOpcode = OpJmp;
    SetOperand(0, Tjump, codeIndex);
    SetOperand(1, Tsnt, step);
    ExecTermCommand(output);
    return true;
}

int WriteHostControl()
{
    // A two-register write to kRegHostControl taken from HostControlWord.
    return WriteRegs(uint8_t(Settings.BoardNodeId), kRegHostControl, 2, &HostControlWord);
}

} // namespace

bool RefusedInBootMode()
{
    // Only the boot-mode bit of the cached status word decides; no board access happens here.
    if (!(BoardStatusWord & kStatusBootMode))
        return false;
    ShowMessage(QStringLiteral("Cannot execute MORVAN Commands while board is in Boot Mode!"), kCaptionError,
                MsgIcon::Error);
    return true;
}

bool SendBreakCommand(TerminalOutput& output)
{
    if (RefusedInBootMode())
        return false;
    TermCmdOpcode = OpBreak;
    ExecTermCommand(output);
    return true;
}

bool SendStartCommand(TerminalOutput& output) { return SendJump(output, 0, 0); }
bool SendStepCommand(TerminalOutput& output) { return SendJump(output, -1, 1); }
bool SendContinueCommand(TerminalOutput& output) { return SendJump(output, -1, 0); }

bool SendResetBoardCommand(TerminalOutput& output)
{
    if (RefusedInBootMode())
        return false;
    TermCmdOpcode = OpSystemReset;
    SetOperand(0, Tsnt, 0);
    ExecTermCommand(output);
    // Marks the breakpoint table to be sent to the board again at a later pass of the terminal
    // loop.
    BreakpointsChanged = 1;
    // Blocks the caller for 2 s after the reset command has been handed on.
    TheClock().Sleep(kResetSettleMs);
    return true;
}

CanSwitch SwitchCanInterface(bool stop)
{
    if (stop) {
        const QString question = QStringLiteral(
            "Disabling the CAN Interface could lead to unexpected results and/or machine damage! Are you sure to "
            "disable the CAN Interface?");
        // Only disabling asks first. Declining leaves both the word and the board unchanged.
        if (!AskYesNo(question, kCaptionRequest, MsgIcon::Warning))
            return CanSwitch::Kept;
    }
    const uint32_t before = HostControlWord;
    // Only kHostStopCan changes; every other bit of the word is kept.
    HostControlWord = stop ? HostControlWord | kHostStopCan : HostControlWord & ~kHostStopCan;
    if (WriteHostControl() != 0) {
        // On a failed write the bit goes back to its earlier value and the rest of the word stays.
        // For example, if disabling fails, the cached word again shows CAN enabled.
        HostControlWord = (HostControlWord & ~kHostStopCan) | (before & kHostStopCan);
        ShowMessage(stop ? QStringLiteral("Cannot disable the CAN Interface!")
                         : QStringLiteral("Cannot enable the CAN Interface!"),
                    kCaptionInformation, MsgIcon::Error);
        return CanSwitch::Failed;
    }
    // Success also uses the warning icon, and enabling suggests a board reset.
    ShowMessage(stop ? QStringLiteral("CAN Interface disabled!")
                     : QStringLiteral("CAN Interface enabled. It is suggested to reset the board anyway!"),
                kCaptionInformation, MsgIcon::Warning);
    return CanSwitch::Switched;
}
