// The windows as the program makes them at start-up, where the big ones build
// their pages only when they are first shown: each exists from the start under
// its name, holds none of its pages until it is shown, and is whole when it is
// shown, on every board type.
#include "ide/Form_Wizard1.h"
#include "terminal/Iowatch1.h"
#include "platform/NamedWindows.h"
#include "tests/app/BoardWindowsFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

// The windows whose contents wait, each with a control of its own (a direct
// child) that is made with them.
struct LateWindow {
    const char* name;
    const char* contents;
};
constexpr LateWindow kLateWindows[] = {
    {"Form_Wizard", "PageControl1"},
    {"FormQPTX", "PageControl1"},
    {"VCustomTarvo", "PageControl1"},
    {"FormXOLDirCMD", "PageControl1"},
    {"CAM_Editor", "PageControl1"},
    {"IOWatch", "PageControl1"},
};

// The window's own control of that name (windows of its own that it owns
// have theirs).
QWidget* Contents(const QWidget* window, const LateWindow& late)
{
    return window->findChild<QWidget*>(QLatin1String(late.contents), Qt::FindDirectChildrenOnly);
}

QWidget* TopLevelNamed(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

class WindowsAtFirstShow : public BoardWindows {
protected:
    void SetUp() override { OpenWindows(true); }
};

TEST_P(WindowsAtFirstShow, EveryBigWindowExistsWithoutItsPagesUntilItIsShown)
{
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        QWidget* window = TopLevelNamed(late.name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Contents(window, late), nullptr);
    }
}

TEST_P(WindowsAtFirstShow, EveryBigWindowIsWholeWhenShownAndHidesWhenClosed)
{
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        QWidget* window = TopLevelNamed(late.name);
        ASSERT_NE(window, nullptr);
        window->show();
        EXPECT_TRUE(window->isVisible());
        QWidget* contents = Contents(window, late);
        ASSERT_NE(contents, nullptr);
        EXPECT_TRUE(contents->isVisible());
        window->close();
        EXPECT_FALSE(window->isVisible());
        window->show();
        EXPECT_EQ(window->findChildren<QWidget*>(QLatin1String(late.contents), Qt::FindDirectChildrenOnly).size(), 1)
            << "built once";
        window->close();
    }
}

TEST_P(WindowsAtFirstShow, TheWizardShowsItsGridsWhenOpened)
{
    ASSERT_NE(Form_Wizard, nullptr);
    EXPECT_EQ(Form_Wizard->StringGrids[0], nullptr);
    QTimer::singleShot(0, Form_Wizard, &QDialog::accept);
    Form_Wizard->exec();
    ASSERT_NE(Form_Wizard->StringGrids[0], nullptr);
    EXPECT_GT(Form_Wizard->StringGrids[0]->rowCount(), 0);
    EXPECT_EQ(Form_Wizard->PageControl1->count(), 2);
}

// What the logic shows in a window that was never opened is built then and
// there, so the window opens with it.
TEST_P(WindowsAtFirstShow, AViewUpdatedBeforeItsWindowIsShownKeepsWhatItWasGiven)
{
    ASSERT_NE(IOWatch, nullptr);
    IOWatchView& view = *IOWatch;
    view.ShowIOColumn(IOColumn::B0Outputs, 0x0005);
    view.ShowIOSimulation(1, true);
    IOWatch->show();
    EXPECT_TRUE(IOWatch->Box(IOColumn::B0Outputs, 0)->isChecked());
    EXPECT_FALSE(IOWatch->Box(IOColumn::B0Outputs, 1)->isChecked());
    EXPECT_TRUE(IOWatch->Box(IOColumn::B0Outputs, 2)->isChecked());
    EXPECT_TRUE(IOWatch->EN_B1_IN_SIM->isChecked());
    EXPECT_FALSE(IOWatch->EN_B0_IN_SIM->isChecked());
    IOWatch->close();
}

TEST_P(WindowsAtFirstShow, ClosingWindowsNeverShownLeavesThemUnbuilt)
{
    for (const NamedWindow name : {NamedWindow::VCustomTarvo, NamedWindow::FormXOLDirCMD, NamedWindow::FormQPTX,
                                   NamedWindow::CAM_Editor})
        CloseWindowNamed(name);
    IOWatch->close();
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        EXPECT_EQ(Contents(TopLevelNamed(late.name), late), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, WindowsAtFirstShow, ::testing::Values(0u, 1u, 2u), BoardName);

} // namespace
