#pragma once
// The register services of the KXR family boards: the memory window, the
// block-transfer areas, the command mailbox with the board's command
// interpreter and program, and the program variables, with the identity of the
// board type. The board profiles call it; tests reach each service through
// SimUnit::FindBehaviour<SimMemoryWindow>() and so on.
class SimUnit;

void AddBoardServices(SimUnit& unit);

// Misbehaviours of the services, switched for a whole run (the morvan-sim options).
struct SimServiceFaults {
    bool bootMode = false;      // the board runs its boot code (status 0x0400)
    bool stuckBusy = false;     // the command mailbox stays busy
    int notReadyOpens = 0;      // the next n block-transfer opens are not ready (-1: all)
    int failAfterBlock = -1;    // block commands after the k-th block of a transfer fail
    int eraseDelayMs = 0;       // an open is answered this much later
    int blockDelayMs = 0;       // a block write is answered this much later
    bool oldBoot = false;       // boot mode, with a boot of version 1 (KXR BOOT V 1.xx)
    bool unreadableIdent = false; // reads of the firmware identification text are refused
};
// Applies them to a unit that has the services (nothing for one without).
void ApplyServiceFaults(SimUnit& unit, const SimServiceFaults& faults);
