#include "sim/BoardServices.h"

#include "sim/BlockTransferArea.h"
#include "sim/BoardIdentity.h"
#include "sim/CommandInterpreter.h"
#include "sim/CommandMailbox.h"
#include "sim/MemoryWindow.h"

namespace {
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
    unit.AddBehaviour(SimCommandMailbox::kControlFirst, SimCommandMailbox::kControlLast, mailbox);
    unit.AddBehaviour(SimCommandMailbox::kFramesFirst, SimCommandMailbox::kFramesLast, mailbox);
    auto interpreter = std::make_shared<SimCommandInterpreter>();
    interpreter->Install(*mailbox);
    unit.AddBehaviour(SimCommandInterpreter::kStatusFirst, SimCommandInterpreter::kStatusLast, interpreter);
}

void ApplyServiceFaults(SimUnit& unit, const SimServiceFaults& faults)
{
    if (faults.bootMode)
        SetBoardStatus(unit, true, false, false);
    if (SimCommandMailbox* mailbox = unit.FindBehaviour<SimCommandMailbox>())
        mailbox->SetStuckBusy(faults.stuckBusy);
    if (SimBlockTransfer* transfer = unit.FindBehaviour<SimBlockTransfer>()) {
        transfer->SetNotReadyOpens(faults.notReadyOpens);
        transfer->FailAfterBlocks(faults.failAfterBlock);
        transfer->SetEraseDelayMs(faults.eraseDelayMs);
    }
}
