// A reply frame from the board's mailbox: decoded and, when it is good,
// printed as the terminal prints it (no window: the lines are dropped).
#include "fuzz/FuzzInput.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/reply/TermReply.h"

namespace {

class DroppedLines : public TerminalOutput {
public:
    void AppendTerminalLine(const QString&, TermColour) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!TakeFuzzBoard(data, size))
        return 0;
    StoreTermReply(data, size);
    static DroppedLines dropped;
    if (ParseTermReply() == 0)
        PrintTermMessage(dropped, false);
    return 0;
}
