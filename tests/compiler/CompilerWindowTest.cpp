// The "MORVAN Compiler" progress window.
#include "compiler/Comp.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

namespace {

TEST(CompilerWindow, IsASmallFixedWindowOnTopWithoutBorderIcons)
{
    // The window is fixed at 266 by 115 pixels, because its minimum and maximum sizes are equal.
    TCompiler window;
    EXPECT_EQ(window.objectName(), QStringLiteral("Compiler"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("MORVAN Compiler"));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(window.size(), QSize(266, 115));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    const QLabel* label1 = window.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label1, nullptr);
    EXPECT_EQ(label1->text(), QStringLiteral("Compiling:"));
    EXPECT_TRUE(label1->font().bold());
    const QProgressBar* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    window.SetProgress(42);
    EXPECT_EQ(bar->value(), 42);
}

TEST(CompilerWindow, ALongFileNameEndsInAnEllipsis)
{
    TCompiler window;
    const QLabel* label2 = window.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(label2, nullptr);
    EXPECT_EQ(label2->width(), kCompilerFileNameWidth);

    window.ShowFileName(QStringLiteral("prog.mrv"));
    EXPECT_EQ(label2->text(), QStringLiteral("prog.mrv"));

    // Too wide for the label, so the shown text is cut and ends in an ellipsis character.
    const QString longName = QStringLiteral("a_very_long_program_name_for_the_sorting_line_of_hall_two.mrv");
    window.ShowFileName(longName);
    EXPECT_NE(label2->text(), longName);
    EXPECT_TRUE(label2->text().endsWith(QChar(0x2026)));
    // The elided text keeps the start of the name, and it fits within kCompilerFileNameWidth in
    // the label's own font.
    EXPECT_TRUE(longName.startsWith(label2->text().chopped(1)));
    EXPECT_LE(label2->fontMetrics().horizontalAdvance(label2->text()), kCompilerFileNameWidth);
}

TEST(CompilerWindow, ACompileShowsTheSourceFileName)
{
    TCompiler window;
    SetCompileProgressView(&window);
    // An empty source in a folder that does not exist. Only the file name, without its folder, is
    // expected on the label, and the compile result is not checked.
    SetProgramSource([] { return SourceLines{}; });
    CurrentFileName = QStringLiteral("/no/such/folder/sorter.mrv");
    CompileProgram(false, false);
    EXPECT_EQ(window.Label2->text(), QStringLiteral("sorter.mrv"));
    // There is no fixture here, so the test clears the source and the context itself.
    SetProgramSource(nullptr);
    ResetCompileContext();
}

TEST(CompilerWindow, ForgetsItselfAsTheProgressView)
{
    {
        TCompiler window;
        SetCompileProgressView(&window);
    }
    // A destroyed window must no longer be the progress view, so a later compile cannot reach it.
    EXPECT_EQ(CompileProgressViewInUse(), nullptr);
}

} // namespace
