/*
 * Sends the stop write and, on a fast serial link, sets the baud rate back after a scope run.
 */
#include "panels/scope/ScopeLink.h"

#include "platform/settings/Settings.h"
#include "link/Exchange.h"

namespace {
// Baud rate indices as kept in Settings.BaudIndex.
constexpr uint32_t kBaud115200 = 4;
constexpr uint32_t kBaud460800 = 6;
} // namespace

void SendScopeStopWrite(uint8_t node, const ScopeBlockImage& image)
{
    WriteRegsOnce(node, kScopeBlockRegister, kScopeBlockRegisters, image.data());
}

void RestoreScopeBaud()
{
    if (Settings.LinkIsEthernet == 1 || Settings.BaudIndex != kBaud460800)
        return;
    // Closed first, so that the link reopens with the new index.
    CloseComm();
    Settings.BaudIndex = kBaud115200;
    OpenComm();
}

bool ScopeHiSpeedOffered()
{
    return Settings.LinkIsEthernet != 1 && Settings.BaudIndex == kBaud115200;
}
