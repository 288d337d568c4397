#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// The window into board memory (registers 0x3093-0x3097): every access to
// board memory goes through the functions here.
//
// Each access writes the width and the address together in one request before
// it reads or writes the value, so it relies on no window state left by an
// earlier exchange: another window's exchange that runs between two accesses
// (while a long read pumps messages) cannot move the window under it. The task
// data read alone writes the width once and then only each word's address,
// writing the width again after it pumped messages.
//
// Results: 0 ok, 1 failed (an exchange failed, or a width other than 1, 2 or 4).

// One read: out := the value at address, width bytes (the board's number).
int ReadBoardMem(uint8_t unit, uint32_t address, uint16_t width, uint32_t* out);
// One write: *value goes to address, width bytes (the board stores on this request).
int WriteBoardMem(uint8_t unit, uint32_t address, uint16_t width, const uint32_t* value);

// Reads size bytes from address on, one access of width bytes after another,
// each value stored low byte first into dest. afterEach runs after every access
// (progress, message pumping: the next access does not depend on this one).
// The first failed access ends it with 1; dest is then partly filled.
int ReadBoardMemBlock(uint8_t unit, uint32_t address, uint16_t width, uint8_t* dest, size_t size,
                      const std::function<void()>& afterEach = {});

// Clears the task performance data on the board (block-transfer command 0x0801).
int ClearPerformanceData();

// Fills TaskStatusBlock (board memory 0x300000) and TaskPerfBlock (0x310000),
// 32-bit words from unit BoardNodeId: the width 4 once (again after messages
// were processed), then each word's address and value. advanceProgress(4) is
// called after each word (the task monitor's progress bar); pending messages
// are processed when more than 1000 ms have passed since the last time. The
// first failed access ends it with 1, the blocks partly filled.
int ReadPerformanceData(const std::function<void(int)>& advanceProgress = {});

constexpr uint32_t kTaskStatusAddress = 0x300000;
constexpr uint32_t kTaskPerfAddress = 0x310000;
