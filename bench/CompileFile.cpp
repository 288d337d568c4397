// morvan_compile: compiles one program file headless, as the Compile command
// does, so that a compile can be timed and measured as a whole process.
//   morvan_compile [--board 0|1|2] [--check | --listing | --full] FILE.mrv
// Prints the result, the error line and the number of code records; the
// listing and the image are written beside the file. Exit status 0 when the
// program compiled.
#include "app/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"
#include "compiler/SymbolTables.h"
#include "platform/TextFile.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <string>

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
    QByteArray bytes;
    const QString path = QString::fromLocal8Bit(file);
    if (!ReadFileBytes(path, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return 2;
    }
    SourceLines lines;
    for (const QByteArray& line : SplitLines(bytes))
        lines.emplace_back(line.constData(), size_t(line.size()));
    Settings.TargetBoard = board;
    LoadBoardTables();
    CurrentFileName = path;
    SetProgramSource([&lines] { return lines; });
    int errorLine = 0;
    const int result = CompileProgram(errorLine, checkOnly, listingOnly);
    std::printf("result %d line %d records %d\n", result, errorLine, int(LastCode + 1));
    return result == 0 ? 0 : 1;
}
