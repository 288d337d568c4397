/*
 * Attaches the KXR-family register services to a unit after writing the board type's identity.
 * ApplyServiceFaults later finds those behaviours by type and switches their misbehaviours.
 */
#include "sim/BoardServices.h"

#include "sim/BlockTransferArea.h"
#include "sim/BoardIdentity.h"
#include "sim/CommandInterpreter.h"
#include "sim/CommandMailbox.h"
#include "sim/IdentityRead.h"
#include "sim/MemoryWindow.h"
#include "sim/SimUnit.h"
#include "sim/VariableRegisters.h"

namespace {
// The memory-window range that is cleared when the task data area is opened.
constexpr uint32_t kTaskPerfAddress = 0x310000;
constexpr size_t kTaskPerfSize = 2048;
} // namespace

void AddBoardServices(SimUnit& unit)
{
    ApplyIdentity(unit, DefaultIdentity(unit.Board()));
    auto memory = std::make_shared<SimMemoryWindow>();
    unit.AddBehaviour(SimMemoryWindow::kFirst, SimMemoryWindow::kLast, memory);
    auto transfer = std::make_shared<SimBlockTransfer>();
    // Clearing the task data empties the performance entries the memory window shows.
    transfer->SetClearTaskDataHook([m = memory.get()] { m->ClearRange(kTaskPerfAddress, kTaskPerfSize); });
    unit.AddBehaviour(SimBlockTransfer::kFirst, SimBlockTransfer::kLast, transfer);
    auto mailbox = std::make_shared<SimCommandMailbox>();
    // One mailbox object serves both register ranges, so the control and frame registers share its
    // state.
    unit.AddBehaviour(SimCommandMailbox::kControlFirst, SimCommandMailbox::kControlLast, mailbox);
    unit.AddBehaviour(SimCommandMailbox::kFramesFirst, SimCommandMailbox::kFramesLast, mailbox);
    auto interpreter = std::make_shared<SimCommandInterpreter>();
    interpreter->Install(*mailbox);
    unit.AddBehaviour(SimCommandInterpreter::kStatusFirst, SimCommandInterpreter::kStatusLast, interpreter);
    auto variables = std::make_shared<SimVariableRegisters>();
    unit.AddBehaviour(SimVariableRegisters::kIntFirst, SimVariableRegisters::kIntLast, variables);
    unit.AddBehaviour(SimVariableRegisters::kRealFirst, SimVariableRegisters::kRealLast, variables);
    unit.AddBehaviour(SimIdentityRead::kFirst, SimIdentityRead::kLast, std::make_shared<SimIdentityRead>());
}

void ApplyServiceFaults(SimUnit& unit, const SimServiceFaults& faults)
{
    if (faults.oldBoot) {
        // The identity starts from the board type's default rather than from the current
        // registers. The version-1 boot text, boot mode and no program then replace its boot
        // fields.
        SimIdentity identity = DefaultIdentity(unit.Board());
        identity.bootIdent = kOldBootIdent;
        identity.bootMode = true;
        identity.programPresent = false;
        ApplyIdentity(unit, identity);
    }
    // Boot mode alone leaves the texts as they are and only sets 0x4001 to 0x0400.
    if (faults.bootMode || faults.oldBoot)
        SetBoardStatus(unit, true, false, false);
    if (SimIdentityRead* ident = unit.FindBehaviour<SimIdentityRead>())
        ident->SetUnreadable(faults.unreadableIdent);
    if (SimCommandMailbox* mailbox = unit.FindBehaviour<SimCommandMailbox>())
        mailbox->SetStuckBusy(faults.stuckBusy);
    // Every field is written even at its default, so a default SimServiceFaults undoes earlier
    // faults (failAfterBlock -1 is kNever).
    if (SimBlockTransfer* transfer = unit.FindBehaviour<SimBlockTransfer>()) {
        transfer->SetNotReadyOpens(faults.notReadyOpens);
        transfer->FailAfterBlocks(faults.failAfterBlock);
        transfer->SetEraseDelayMs(faults.eraseDelayMs);
        transfer->SetBlockDelayMs(faults.blockDelayMs);
    }
}
