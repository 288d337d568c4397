// morvan_compile: compiles one program file headless, as the Compile command
// does, so that a compile can be timed and measured as a whole process.
//   morvan_compile [--board 0|1|2] [--check | --listing | --full] FILE.mrv
// Prints the result, the error line and the number of code records; the
// listing and the image are written beside the file. Exit status 0 when the
// program compiled.
#include "app/SettingsRecord.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileSource.h"
#include "compiler/OutputNames.h"
#include "compiler/SymbolTables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool ReadFile(const char* path, std::string& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.append(block, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// The file's lines, with CR LF or LF ends (a last line without an end is kept).
SourceLines SplitSource(const std::string& bytes)
{
    SourceLines lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.emplace_back(bytes, start);
            break;
        }
        size_t length = end - start;
        if (length > 0 && bytes[end - 1] == '\r')
            --length;
        lines.emplace_back(bytes, start, length);
        start = end + 1;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t board = kBoardKxr;
    bool checkOnly = false;
    bool listingOnly = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--board") && i + 1 < argc)
            board = uint32_t(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--check"))
            checkOnly = true;
        else if (!std::strcmp(argv[i], "--listing"))
            listingOnly = true;
        else if (!std::strcmp(argv[i], "--full"))
            checkOnly = listingOnly = false;
        else
            file = argv[i];
    }
    if (!file || board > kBoardXol) {
        std::fprintf(stderr, "usage: morvan_compile [--board 0|1|2] [--check|--listing|--full] FILE\n");
        return 2;
    }
    std::string bytes;
    if (!ReadFile(file, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return 2;
    }
    const SourceLines lines = SplitSource(bytes);
    bytes = std::string();
    Settings.TargetBoard = board;
    LoadBoardTables();
    CompileJob job;
    job.CheckOnly = checkOnly;
    job.ListingOnly = listingOnly;
    job.OutputBase = OutputBaseOf(file);
    const CompileOutcome outcome = CompileSource(lines, job);
    std::printf("result %d line %d records %d\n", outcome.Error, outcome.ErrorLine, int(LastCode + 1));
    return outcome.Error == 0 ? 0 : 1;
}
