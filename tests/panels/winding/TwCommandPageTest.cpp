// The panel's Command/Status TW page against the simulated head.
#include "platform/settings/ProgramSettings.h"
#include "panels/xol/FormTestXOL1.h"
#include "platform/LedIndicator.h"
#include "tests/panels/winding/TwPanelFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>

namespace {

// The one-second poll runs while the panel opens on its default page. Switching to page 0 stops
// it, the drives page starts it again, and closing the panel stops it.
TEST_P(TwPanel, PollRunsOnlyOnItsPages)
{
    EXPECT_TRUE(VCustomTarvo->Timer1->isActive());
    EXPECT_EQ(VCustomTarvo->Timer1->interval(), 1000);
    VCustomTarvo->PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(VCustomTarvo->Timer1->isActive());
    VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->DrivesPage);
    EXPECT_TRUE(VCustomTarvo->Timer1->isActive());
    VCustomTarvo->close();
    EXPECT_FALSE(VCustomTarvo->Timer1->isActive());
}

// Both status windows are shown first, so their hidden state afterwards can only come from closing
// the panel.
TEST_P(TwPanel, ClosingThePanelClosesItsStatusWindows)
{
    for (QWidget* window : std::initializer_list<QWidget*>{FormTWStatus, DrvStatus}) {
        window->show();
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
    }
    VCustomTarvo->close();
    EXPECT_FALSE(FormTWStatus->isVisible());
    EXPECT_FALSE(DrvStatus->isVisible());
}

// Register 74 starts with every high bit set. Clicking the second motor's box adds only bit 2
// (0x...E01 to 0x...E05) and switches the visible command tab from 0 to 1.
TEST_P(TwPanel, TabsFollowTheSimulationBoxesAndOnlyTheirBitsChange)
{
    SetBoard32(74, 0xFFFFFE01u);
    P().CheckSIM_M[1]->click();
    EXPECT_TRUE(P().CommandPages->isTabVisible(1));
    EXPECT_FALSE(P().CommandPages->isTabVisible(0));
    EXPECT_EQ(Board32(74), 0xFFFFFE05u);
}

// Bit 1 of register 74 marks the first motor as simulated. The expected texts trace the scaling:
// 12345/100 is "123.45", 123456789/100 is "1234567.89" and -45/1000 is "-0.045". Alarms show as 8
// hex digits and status as 4. Register 4 holds 0x4300 (bits 8, 9 and 14): LEDs 8 and 14 light, and
// rotation bit 14 selects index 1.
TEST_P(TwPanel, PollShowsTheHeadAndWritesNothing)
{
    SetBoard32(74, 1u << 1);
    SetBoard32(80, 14);
    SetBoard32(68, 0x00010001);
    SetBoard32(66, 0x8000);
    SetBoard32(12, 12345);
    SetBoard32(26, 123456789);
    SetBoard32(16, uint32_t(-45));
    SetBoard32(4, 0x4300);
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    // No function 16 (Modbus multiple-register write) request was made: polling only reads.
    EXPECT_TRUE(Firsts(16).empty());
    EXPECT_TRUE(P().CheckSIM_M[0]->isChecked());
    EXPECT_TRUE(P().CommandPages->isTabVisible(0));
    EXPECT_EQ(Value("M1_STATUS")->text(), QStringLiteral("14 - Acceleration Backward"));
    EXPECT_EQ(Value("HEAD_ALARMS")->text(), QStringLiteral("00010001H"));
    EXPECT_EQ(Value("HEAD_STATUS")->text(), QStringLiteral("8000H"));
    EXPECT_EQ(Value("BOBBIN_DIAM")->text(), QStringLiteral("123.45"));
    EXPECT_EQ(Value("ROCCA_SPEED")->text(), QStringLiteral("1234567.89"));
    EXPECT_EQ(Value("CA_ACTUAL")->text(), QStringLiteral("-0.045"));
    EXPECT_TRUE(P().TW_CMD[14]->IsOn());
    EXPECT_TRUE(P().TW_CMD[8]->IsOn());
    EXPECT_EQ(P().CMD_MOTOR_ROTATION->currentIndex(), 1);
    // The status window runs its own poll step. Alarms 0x00010001 light bits 0 and 16, and status
    // 0x8000 lights bit 15.
    FormTWStatus->Timer1Timer();
    EXPECT_TRUE(FormTWStatus->HEAD_ALARM[0]->IsOn());
    EXPECT_TRUE(FormTWStatus->HEAD_ALARM[16]->IsOn());
    EXPECT_FALSE(FormTWStatus->HEAD_ALARM[1]->IsOn());
    EXPECT_TRUE(FormTWStatus->HEAD_STATUS[15]->IsOn());
}

// The refused read of register 80 fails the poll and stops the timer. A second call fails as well,
// but only one message appears.
TEST_P(TwPanel, FailedPollStopsAndIsReportedOnce)
{
    RefuseAt(80);
    EXPECT_FALSE(VCustomTarvo->Timer1Timer());
    EXPECT_FALSE(VCustomTarvo->Timer1->isActive());
    EXPECT_FALSE(VCustomTarvo->Timer1Timer());
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Error! Unable to read debug data!")});
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Error"));
}

// Button9 clears bit 0 of register 64 (0x00018003 to 0x00018002). Run then writes 0x6384: run
// 0x04, mode 3 as 0x300, left feed-forward 0x80, and rotation plus right feed-forward 0x6000.
TEST_P(TwPanel, HeadButtonsChangeOneBitAndRunSendsTheWord)
{
    SetBoard32(64, 0x00018003);
    P().findChild<QPushButton*>(QStringLiteral("Button9"))->click();
    EXPECT_EQ(Board32(64), 0x00018002u);
    P().CMD_MOTOR_ROTATION->setCurrentIndex(1);
    P().CMD_WINDING_MODALITY->setCurrentIndex(3);
    P().CMD_Disable_FFSX->setChecked(true);
    P().CMD_Disable_FFDX->setChecked(true);
    P().findChild<QPushButton*>(QStringLiteral("ButtonRunTW"))->click();
    EXPECT_EQ(Board32(76), 0x6384u);
    // With register 76 refused, the Idle command cannot be written and is reported once.
    RefuseAt(76);
    P().findChild<QPushButton*>(QStringLiteral("ButtonIdleTW"))->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable send command!")});
}

TEST_P(TwPanel, ServiceCodePrompt)
{
    // The test window is parented to the panel so that the panel closes it and deletes it.
    FormTestXOL = new TFormTestXOL(VCustomTarvo);
    // In lower case, wrong, closed without OK.
    AnswerPasswordPrompt(QStringLiteral("vonkepa"));
    VCustomTarvo->BitBtn1->click();
    EXPECT_EQ(FormPWD->windowTitle(), QStringLiteral("Insert Password"));
    EXPECT_TRUE(FormPWD->Label1->text().isEmpty());
    // The right code opens the XOL00 test window; the panel closes it when it closes.
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_TRUE(FormTestXOL->isVisible());
    FormTestXOL->close();
    // A wrong code and an empty code each give their own message, in that order, and neither
    // reopens the closed test window.
    AnswerPasswordPrompt(QStringLiteral("nope"));
    VCustomTarvo->BitBtn1->click();
    AnswerPasswordPrompt(QString());
    VCustomTarvo->BitBtn1->click();
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Wrong Password!", "Invalid Password"}));
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Error"));
    EXPECT_FALSE(FormTestXOL->isVisible());
    FormTestXOL->show();
    VCustomTarvo->close();
    EXPECT_FALSE(FormTestXOL->isVisible());
    FormTestXOL = nullptr; // deleted with the panel
}

// A service code set empty cannot be typed: Test XOL says it is not
// configured, where and how to set it, and asks nothing.
TEST_P(TwPanel, ServiceCodeSetEmptyIsToldAsNotConfigured)
{
    FormTestXOL = new TFormTestXOL(VCustomTarvo);
    // An empty service code is set, so the prompt should not be shown at all.
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/ServiceCode"), QString());
    AnswerPasswordPrompt(QString()); // closes the prompt, should it be asked
    VCustomTarvo->BitBtn1->click();
    QApplication::processEvents(); // the answer, while the prompt is there
    EXPECT_EQ(m_ui.Messages(), QStringList{TwServiceCodeMissingText()});
    const QString text = m_ui.Messages().value(0);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The service code is not configured")));
    EXPECT_TRUE(text.contains(ProgramSettings::FilePath()));
    EXPECT_TRUE(text.contains(QStringLiteral("ThreadWinding/ServiceCode = VONKEPA\n    (seven characters in upper case)")));
    EXPECT_TRUE(text.contains(QStringLiteral("The file holds it empty.")));
    EXPECT_FALSE(text.contains(QStringLiteral("Wrong Password!")));
    EXPECT_FALSE(FormTestXOL->isVisible());
    // Removing the group restores the built-in code for later tests.
    QSettings(ProgramSettings::FilePath(), QSettings::IniFormat).remove(QStringLiteral("ThreadWinding"));
    VCustomTarvo->close();
    FormTestXOL = nullptr; // deleted with the panel
}

TEST_P(TwPanel, PollReadsThePageSetInOrder)
{
    // One poll reads the whole page set in this fixed order of first registers.
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    const std::vector<uint16_t> page3{12, 16, 28, 6, 24, 26, 74, 82, 80, 0x1009, 0x1000, 0x1309, 0x1300, 66, 68, 70,
                                      72, 0x3580, 0x358A, 84, 0x3588, 4, 8, 10, 20, 22, 18, 14};
    EXPECT_EQ(Firsts(3), page3);
    // Every read is two registers, one 32-bit value.
    for (const SimRequest& r : Requests())
        EXPECT_EQ(r.count, 2) << r.first;
}

// Position buttons toggle their bit in TwCommandWord: P1 is bit 5 and Button1 is bit 6, and a
// second P1 click clears bit 5. Nothing is written to the head.
TEST_P(TwPanel, PositionButtonsMarkTheWordOnly)
{
    Button("ButtonP1TW")->click();
    EXPECT_EQ(TwCommandWord, 1u << 5);
    Button("Button1")->click();
    EXPECT_EQ(TwCommandWord, 1u << 5 | 1u << 6);
    Button("ButtonP1TW")->click();
    EXPECT_EQ(TwCommandWord, 1u << 6);
    EXPECT_TRUE(Firsts(16).empty());
    EXPECT_EQ(Button("ButtonP0TW")->toolTip(), QStringLiteral("Go to P0 position"));
    Button("ButtonRunTW")->click();
    // Run writes kTwRun exactly: the bit 6 marked before is not part of the word that is sent.
    EXPECT_EQ(Board32(76), kTwRun);
    // The head took the word: it shows it back as received, with its Run status.
    EXPECT_TRUE(P().TW_CMD[2]->IsOn());
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    // After Run, the next poll shows status bit 3 on and bit 2 off.
    EXPECT_TRUE(P().TW_STS[3]->IsOn());
    EXPECT_FALSE(P().TW_STS[2]->IsOn());
}

TEST_P(TwPanel, FeedForwardBoxesMarkTheirOwnBitOnly)
{
    // A box set otherwise than by a click leaves its bit as it was.
    P().CMD_Disable_FFSX->setChecked(true);
    // The right box's click sets bit 13. The left box was checked without a click, so its first
    // click unchecks it and leaves bit 7 clear, and its second click sets bit 7.
    P().CMD_Disable_FFDX->click();
    EXPECT_EQ(TwCommandWord, 1u << 13);
    P().CMD_Disable_FFSX->click();
    P().CMD_Disable_FFSX->click();
    EXPECT_EQ(TwCommandWord, 1u << 13 | 1u << 7);
    // Unchecking the right box clears only bit 13.
    P().CMD_Disable_FFDX->click();
    EXPECT_EQ(TwCommandWord, 1u << 7);
    EXPECT_TRUE(Firsts(16).empty());
}

TEST_P(TwPanel, SeeLoadCellLabelsOpenTheLoadCellPage)
{
    // The pages go back to index 0 before each label, so the second label must make the switch on
    // its own.
    for (QLabel* label : {VCustomTarvo->Label34, VCustomTarvo->Label44}) {
        VCustomTarvo->ParameterPages->setCurrentIndex(0);
        EXPECT_EQ(label->text(), QStringLiteral("See LoadCell Tab"));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(label, &release);
        EXPECT_EQ(VCustomTarvo->ParameterPages->tabText(VCustomTarvo->ParameterPages->currentIndex()),
                  QStringLiteral("LoadCell"));
    }
}

// Every state from 0 to 15, including the unknown text for 15, must fit in the field's width less
// 8 pixels.
TEST_P(TwPanel, StateFieldShowsTheLongestText)
{
    QLineEdit* state = Value("M1_STATUS");
    for (uint32_t s = 0; s <= 15; ++s)
        EXPECT_LE(state->fontMetrics().horizontalAdvance(TwM1StateText(s)), state->width() - 8) << s;
}

// Each panel test runs once over TCP and once over RTU.
INSTANTIATE_TEST_SUITE_P(Links, TwPanel, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
