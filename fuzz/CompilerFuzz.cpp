// The compiler over a program text, on the board the first byte chooses:
// check-only, so both passes run and nothing is written.
#include "compiler/CompileProgram.h"
#include "compiler/ObjectImage.h"
#include "compiler/SymbolTables.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!TakeFuzzBoard(data, size))
        return 0;
    SourceLines lines;
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\n') {
            lines.push_back(std::string_view(text + start, i - start));
            start = i + 1;
        }
    }
    ResetSymbolTables();
    ResetObjectImage();
    SetProgramSource([&lines] { return lines; });
    CompileProgram(true, false);
    SetProgramSource(nullptr);
    return 0;
}
