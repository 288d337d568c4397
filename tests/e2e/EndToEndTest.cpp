// A user's whole road through the program's own logic: a program file
// compiled by the compiler into its listing and board image, the image
// downloaded to the simulated board, the program started by the terminal's
// loop, stopped at a breakpoint, a variable of it watched, and the program
// image the board holds compared with the board image file. Over Modbus TCP
// and a serial line.
// Stood in: the UI service (scripted answers), the clock (a fake one the test
// advances), and the views (the download's status panel and the watch lists
// are recorded, no window is shown). The board runs in this process.
// WindowsEndToEndTest.cpp takes the same road through the real windows.
#include "compiler/BoardTables.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"
#include "compiler/ObjectImage.h"
#include "compiler/OutputPaths.h"
#include "compiler/PassState.h"
#include "compiler/SymbolTables.h"
#include "ide/download/Download.h"
#include "ide/IdeGlobals.h"
#include "link/BoardRegisters.h"
#include "sim/BlockTransferArea.h"
#include "terminal/command/ProgramControl.h"
#include "terminal/watch/WatchBatch.h"
#include "terminal/watch/WatchList.h"
#include "tests/e2e/CounterProgram.h"
#include "tests/terminal/loop/LoopFixture.h"
#include "tests/terminal/watch/WatchFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines as the editor hands them to the compiler.
SourceLines LinesOf(const QByteArray& bytes)
{
    SourceLines lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines.push_back(line.endsWith('\r') ? line.chopped(1).toStdString() : line.toStdString());
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

class EndToEnd : public LoopBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartLoopBoard(GetParam());
        LoadBoardTables(Settings.TargetBoard);
        ResetDownload();
        ResetSymbolTables();
        ResetObjectImage();
        ResetCompileContext();
        ResetPassState();
        ResetWatchList();
        ASSERT_TRUE(m_dir.isValid());
        m_source = m_dir.filePath(QStringLiteral("COUNTER.mrv"));
        QFile file(m_source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProgramText, qint64(sizeof kProgramText - 1));
        file.close();
        CurrentFileName = m_source;
        SetProgramSource([this] { return LinesOf(FileBytes(m_source)); });
        SetDownloadStatusPanel([this](const QString& text) { m_panel << text; });
    }
    void TearDown() override
    {
        SetProgramSource(nullptr);
        SetDownloadStatusPanel(nullptr);
        ResetWatchList();
        ResetDownload();
        ResetSymbolTables();
        ResetObjectImage();
        ResetCompileContext();
        ResetPassState();
        LoopBase::TearDown();
    }

    // Loop passes until the board stands at codeIndex (bounded).
    bool RunUntilProgramCounter(uint32_t codeIndex)
    {
        for (int pass = 0; pass < 400; ++pass) {
            m_clock.Advance(Loop().PollPeriod() + 1);
            Loop().RunPass();
            Loop().RunPass();
            if (ProgramCounter == codeIndex && !(BoardStatusWord & kStatusExecuting))
                return true;
        }
        return false;
    }

    // What the board's application area holds, as long as the image file.
    QByteArray BoardProgramImage(qsizetype size)
    {
        QByteArray held;
        WithUnit([&](SimUnit& unit) {
            const SimBlockTransfer* transfer = unit.FindBehaviour<SimBlockTransfer>();
            const SimBlockTransfer::Area* area = transfer ? transfer->Find(0x02) : nullptr;
            if (area)
                held = QByteArray(reinterpret_cast<const char*>(area->data.data()), qsizetype(area->data.size()));
        });
        return held.left(size);
    }

    QTemporaryDir m_dir;
    QString m_source;
    QStringList m_panel;
    FakeWatchLists m_lists;
};

TEST_P(EndToEnd, CompileDownloadRunStopAtABreakpointAndWatch)
{
    const ProgramCompile compile = CompileProgram(false, false);
    ASSERT_EQ(compile.Error, 0) << "error at line " << compile.ErrorLine;
    const QString base = OutputBaseFor(m_source);
    EXPECT_EQ(compile.ImagePath, ImagePathFor(base));
    EXPECT_EQ(compile.ListingPath, ListingPathFor(base));
    const QByteArray imageFile = FileBytes(compile.ImagePath);
    ASSERT_FALSE(imageFile.isEmpty());
    EXPECT_EQ(compile.ImageSize, ObjectImageLast);
    EXPECT_TRUE(compile.HasCode);
    EXPECT_TRUE(FileBytes(compile.ListingPath).contains("(* counts *)"));

    TransmitApplication(compile.ImagePath);
    ASSERT_EQ(m_ui.Messages(), QStringList{QStringLiteral("File downloaded succesfully")});
    EXPECT_EQ(BoardProgramImage(imageFile.size()), imageFile) << "the board holds the image file byte for byte";

    StartAndIdentify();
    Breakpoints[0] = 3; // IF N < 1000
    BreakpointsChanged = 1;
    ASSERT_TRUE(SendStartCommand(m_view));
    ASSERT_TRUE(RunUntilProgramCounter(3)) << "program counter " << ProgramCounter;
    EXPECT_EQ(BreakpointsChanged, 0) << "the loop sent the breakpoint";

    m_lists.Show({QStringLiteral("N"), QStringLiteral("M")});
    WatchRefreshDue = 1;
    ASSERT_EQ(RunWatchBatch(m_lists), 0);
    EXPECT_EQ(m_lists.lines.value(0), QStringLiteral("N := 1 (1H)"));
    EXPECT_EQ(m_lists.lines.value(1), QStringLiteral("M := 2 (2H)"));
    Loop().Finish();
}

INSTANTIATE_TEST_SUITE_P(Links, EndToEnd, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
