// morvan_compile: compiles one program file headless, as the Compile command
// does, so that a compile can be timed and measured as a whole process.
//   morvan_compile [--board 0|1|2] [--check | --listing | --full] [--no-flush] FILE.mrv
// --no-flush: the outputs are written without the wait for the disk, so that
// a benchmark can tell the compile from the flush. Prints the result, the error line and the number of code records; the
// listing and the image are written beside the file. Exit status 0 when the
// program compiled.
#include "compiler/BoardTables.h"
#include "compiler/CompileSource.h"
#include "platform/FileReplace.h"
#include "compiler/OutputNames.h"
#include "compiler/SymbolTables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's lines, split from the file mapped into memory (no copy of it);
// the mapping stays until the process ends.
bool ReadLines(const char* path, SourceLines& lines)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat status {};
    bool ok = fstat(fd, &status) == 0;
    if (ok && status.st_size > 0) {
        const size_t size = size_t(status.st_size);
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ok = map != MAP_FAILED;
        if (ok)
            lines = SourceLines::Split(std::string_view(static_cast<const char*>(map), size));
    }
    close(fd);
    return ok;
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
        else if (!std::strcmp(argv[i], "--no-flush"))
            FileReplaceFlushes = false;
        else
            file = argv[i];
    }
    if (!file || board > kBoardXol) {
        std::fprintf(stderr, "usage: morvan_compile [--board 0|1|2] [--check|--listing|--full] [--no-flush] FILE\n");
        return 2;
    }
    SourceLines lines;
    if (!ReadLines(file, lines)) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return 2;
    }
    LoadBoardTables(board, BoardTableParts::WithoutHints); // a compile reads no hints
    CompileJob job;
    job.Board = board;
    job.CheckOnly = checkOnly;
    job.ListingOnly = listingOnly;
    job.OutputBase = OutputBaseOf(file);
    const CompileOutcome outcome = CompileSource(lines, job);
    std::printf("result %d line %d records %d\n", outcome.Error, outcome.ErrorLine, int(LastCode + 1));
    // The process ends here: the lines and the tables go with it, not one by one.
    std::fflush(stdout);
    std::_Exit(outcome.Error == 0 ? 0 : 1);
}
