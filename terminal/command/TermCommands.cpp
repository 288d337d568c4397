// The terminal's typed command line and program-control commands. The loop
// handles a typed line at its next pass (HandleTypedCommandLine).
#include "terminal/window/Term.h"

#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "terminal/command/ProgramControl.h"
#include "terminal/TerminalState.h"

#include <QAction>

namespace {

const QString kStopCanCaption = QStringLiteral("Stop CAN Interface");
const QString kStartCanCaption = QStringLiteral("Start CAN Interface");

} // namespace

void TTerminal::BitBtn1Click() { CommandLinePending = 1; }

void TTerminal::ToolButton1Click() { SendBreakCommand(*this); }
void TTerminal::ToolButton3Click() { SendStartCommand(*this); }
void TTerminal::ToolButton7Click() { SendStepCommand(*this); }
void TTerminal::ToolButton2Click() { SendContinueCommand(*this); }

void TTerminal::ToolButton16Click()
{
    if (!(BoardStatusWord & kStatusBootMode) && CanInterfaceStopped()) {
        // The reset starts the board's CAN interface again.
        StartStopKXRCANopenActivity1->setText(kStopCanCaption);
        StartStopKXRCANopenActivity1->setData(0);
        HostControlWord &= ~kHostStopCan;
    }
    SendResetBoardCommand(*this);
}

void TTerminal::StartStopKXRCANopenActivity1Click()
{
    const bool stopped = CanInterfaceStopped();
    if (SwitchCanInterface(!stopped) != CanSwitch::Switched)
        return;
    StartStopKXRCANopenActivity1->setText(stopped ? kStopCanCaption : kStartCanCaption);
    StartStopKXRCANopenActivity1->setData(stopped ? 0 : 1);
}
