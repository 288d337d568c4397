#pragma once
#include "link/LinkForCommand.h"
#include "link/LinkState.h"

#include <QString>

#include <cstdint>
#include <functional>

// The array window's board side: the elements of ArrayBuffer from ArrayStart
// on, ArrayCount of them, moved one by one through the board's array registers
// of unit BoardNodeId, and the command that stores the board's RAM arrays in
// its flash. Only the register exchange is used; nothing is shown here.

constexpr uint16_t kArrayIndexRegister = 0x3090;  // element index (its low 16 bits)
constexpr uint16_t kArrayValueRegister = 0x3091;  // 0x3091-0x3092, high half first
constexpr uint16_t kFlashCommandRegister = 0x2300; // 0x2300-0x2301, high half first
constexpr uint32_t kStoreArraysCommand = 3;

// What a transfer tells the window while it runs. progress is called after
// each element with the number done; after elements 0, 4, 8, ... the message
// loop runs once (ProcessMessages) and then stopRequested is asked.
struct ArrayTransferHooks {
    std::function<void(int done)> progress;
    std::function<bool()> stopRequested;
};

// How a transfer ended.
struct ArrayTransferResult {
    int done = 0;            // elements moved
    int failedElement = -1;  // the index of the element whose exchange failed, or -1
    bool indexFailed = false; // the index write failed (else the value exchange)
    LinkFailure cause = LinkFailure::None;
    bool stopped = false;    // the user stopped it
};

// Each element k: write 1 register 0x3090 := k, then read (or write) 2
// registers at 0x3091 into (from) ArrayBuffer[k]. The first failure ends it.
// 0 ok, 1 failed or stopped; the elements read before a failure stay read.
int ReadArrayFromBoard(const ArrayTransferHooks& hooks, ArrayTransferResult& result);
int WriteArrayToBoard(const ArrayTransferHooks& hooks, ArrayTransferResult& result);

// Writes the u32 3 to 0x2300-0x2301: the board stores its RAM arrays in flash
// (the exchange allows it 15 s). 0 ok, 1 failed.
int StoreArraysToFlash();

// A line saying where a failed transfer stopped, for the window's box.
QString TransferFailureDetail(const ArrayTransferResult& result);
