#pragma once
// What the end of a scope run sends on the link.
#include "panels/scope/FdbSample.h"

#include <cstdint>

// The stop write: the 57 block registers to node, the image as given (its
// first register 0), one attempt; the result is not reported.
void SendScopeStopWrite(uint8_t node, const ScopeBlockImage& image);
// After a run on a serial link at 460800 baud: back to 115200 (the link is
// closed and reopened). Nothing on Modbus TCP or at another baud rate.
void RestoreScopeBaud();
// Whether the "Hi Speed" box is offered: a serial link at 115200 baud.
bool ScopeHiSpeedOffered();
