// A line typed at the terminal, compiled for the board the first byte chooses.
#include "fuzz/FuzzInput.h"
#include "terminal/command/TypedCommand.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!TakeFuzzBoard(data, size))
        return 0;
    CompileTypedLine(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
