#include "sim/IdentityRead.h"

namespace {
constexpr uint8_t kServerFailure = 4;
}

uint8_t SimIdentityRead::BeforeRead(SimUnit&, uint16_t, uint16_t)
{
    // Attached to the text's registers only: any read that reaches here touches them.
    return m_unreadable ? kServerFailure : 0;
}
