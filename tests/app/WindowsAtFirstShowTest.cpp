// The windows as the program makes them at start-up, where the big ones build
// their pages only when they are first shown: each exists from the start under
// its name, holds none of its pages until it is shown, and is whole when it is
// shown, on every board type.
#include "ide/Form_Wizard1.h"
#include "platform/NamedWindows.h"
#include "tests/app/BoardWindowsFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

namespace {

// The windows whose pages wait; each holds them in its PageControl1.
constexpr const char* kLateWindows[] = {"Form_Wizard", "FormQPTX", "VCustomTarvo", "FormXOLDirCMD", "CAM_Editor"};

// The window's own page control (windows of its own that it owns have theirs).
QWidget* Pages(const QWidget* window)
{
    return window->findChild<QWidget*>(QStringLiteral("PageControl1"), Qt::FindDirectChildrenOnly);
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
    for (const char* name : kLateWindows) {
        SCOPED_TRACE(name);
        QWidget* window = TopLevelNamed(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Pages(window), nullptr);
    }
}

TEST_P(WindowsAtFirstShow, EveryBigWindowIsWholeWhenShownAndHidesWhenClosed)
{
    for (const char* name : kLateWindows) {
        SCOPED_TRACE(name);
        QWidget* window = TopLevelNamed(name);
        ASSERT_NE(window, nullptr);
        window->show();
        EXPECT_TRUE(window->isVisible());
        QWidget* pages = Pages(window);
        ASSERT_NE(pages, nullptr);
        EXPECT_TRUE(pages->isVisible());
        window->close();
        EXPECT_FALSE(window->isVisible());
        window->show();
        EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("PageControl1"), Qt::FindDirectChildrenOnly).size(), 1)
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

TEST_P(WindowsAtFirstShow, ClosingWindowsNeverShownLeavesThemUnbuilt)
{
    for (const NamedWindow name : {NamedWindow::VCustomTarvo, NamedWindow::FormXOLDirCMD, NamedWindow::FormQPTX,
                                   NamedWindow::CAM_Editor})
        CloseWindowNamed(name);
    for (const char* name : kLateWindows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Pages(TopLevelNamed(name)), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, WindowsAtFirstShow, ::testing::Values(0u, 1u, 2u), BoardName);

} // namespace
