// A reply frame from the board's mailbox: decoded and, when it is good,
// printed as the terminal prints it (no window: the lines are dropped).
#include "fuzz/FuzzInput.h"
#include "terminal/reply/TermReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!TakeFuzzBoard(data, size))
        return 0;
    StoreTermReply(data, size);
    if (ParseTermReply() == 0)
        PrintTermMessage(false);
    return 0;
}
