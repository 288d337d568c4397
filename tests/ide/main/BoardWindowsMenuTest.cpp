// The main window's "Board NVRAM Utility" and "Board Messages Table" items
// open the two windows of the QMZ board.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "ide/main/Main.h"
#include "terminal/msgtable/Editmsg1.h"
#include "terminal/nvram/Nvramutility1.h"
#include "terminal/TerminalState.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

namespace {

// Fixture with the board type set to 1 and saved before the main window is built, so the window
// reads it at start-up. The message editor and the NVRAM window are children of Form1, so TearDown
// deletes only Form1 and then clears all three globals.
class BoardWindowsMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminalState();
        DefaultSettings();
        Settings.TargetBoard = 1;
        EXPECT_TRUE(SaveSettings());
        InstallSettingsLoadedHook();
        Form1 = new TForm1;
        MsgEdit = new TMsgEdit(Form1);
        NVRAMUtility = new TNVRAMUtility(Form1);
        Form1->show();
    }
    void TearDown() override
    {
        delete Form1; // owns the two windows
        Form1 = nullptr;
        MsgEdit = nullptr;
        NVRAMUtility = nullptr;
    }
    ScriptedUi m_ui;
};

TEST_F(BoardWindowsMenu, MessagesTableShowsTheEditor)
{
    ASSERT_TRUE(Form1->BoardMessageTable1->isVisible());
    Form1->BoardMessageTable1->trigger();
    EXPECT_TRUE(MsgEdit->isVisible());
}

TEST_F(BoardWindowsMenu, NvramUtilityIsShownModally)
{
    ASSERT_TRUE(Form1->BoardNVRAMUtility1->isVisible());
    bool wasModal = false;
    // The zero-delay timer runs inside the modal loop that trigger starts. It records whether the
    // window is visible and modal, then closes it so trigger can return.
    QTimer::singleShot(0, NVRAMUtility, [&] {
        wasModal = NVRAMUtility->isVisible() && NVRAMUtility->isModal();
        NVRAMUtility->BitBtn1Click();
    });
    Form1->BoardNVRAMUtility1->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(NVRAMUtility->isVisible());
}

} // namespace
