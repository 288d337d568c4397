#pragma once
// The register services of the KXR family boards: the memory window, the
// block-transfer areas and the command mailbox, with the identity of the board
// type. The board profiles call it; tests reach each service through
// SimUnit::FindBehaviour<SimMemoryWindow>() and so on.
class SimUnit;

void AddBoardServices(SimUnit& unit);
