// The terminal window's watch-list commands: add through the resources list,
// change, delete, and the watch files with their messages.
#include "terminal/window/Term.h"

#include "link/BoardState.h"
#include "platform/TextFile.h"
#include "terminal/reply/TermPrint.h"
#include "tests/support/ScriptedUi.h"
#include "tests/terminal/watch/WatchFixture.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

// Each test gets a fresh terminal window installed as the program's view and as Terminal, with
// settings, tables, terminal state, line counter, board state and watch list reset, and a
// temporary folder for files.
class WatchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings = SettingsRecord{};
        DeclareWatchProgram();
        ResetTerminalState();
        ResetTerminalLineCounter();
        ResetBoardState();
        ResetWatchList();
        m_window = std::make_unique<TTerminal>();
        InstallTerminalView(m_window.get()); // as the program installs it
        Terminal = m_window.get();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // The picker's callbacks capture this fixture, so they are cleared before the window is
        // destroyed.
        SetWatchPicker({});
        m_window.reset();
        ResetWatchList();
        ResetTerminalState();
        ResetSymbolTables();
        Settings = SettingsRecord{};
    }
    QStringList Names() const
    {
        QStringList names;
        // BufList holds the bare names; ListBox1 holds the shown " := value" lines.
        for (int i = 0; i < m_window->BufList->count(); ++i)
            names << m_window->BufList->item(i)->text();
        return names;
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (int i = 0; i < m_window->ListBox1->count(); ++i)
            lines << m_window->ListBox1->item(i)->text();
        return lines;
    }
    // The resources list's stand-in: it offers these picks, then Cancel.
    void Picks(const QStringList& picks)
    {
        // Three callbacks: begin, then choose until it returns false for Cancel, then end; choose
        // logs WatchAddActive so the test sees the flag set during picking.
        m_picks = picks;
        SetWatchPicker({[this] { m_events << QStringLiteral("begin"); },
                        [this](QString& name) {
                            m_events << QStringLiteral("choose %1").arg(WatchAddActive);
                            if (m_picks.isEmpty())
                                return false;
                            name = m_picks.takeFirst();
                            return true;
                        },
                        [this] { m_events << QStringLiteral("end"); }});
    }
    QString File(const QByteArray& bytes)
    {
        // Every call writes the same list.wtc, replacing the previous contents.
        const QString path = m_dir.filePath(QStringLiteral("list.wtc"));
        EXPECT_TRUE(WriteFileAtomically(path, bytes));
        return path;
    }

    ScriptedUi m_ui;
    QTemporaryDir m_dir;
    std::unique_ptr<TTerminal> m_window;
    QStringList m_picks;
    QStringList m_events;
};

TEST_F(WatchWindow, AddTakesWatchableNamesUntilCancel)
{
    Picks({QStringLiteral("Speed"), QStringLiteral("UNKNOWN"), QStringLiteral("TIME")});
    // Four choose calls, three picks and the Cancel; UNKNOWN is refused with one kNotValidObject
    // message while Speed and TIME are taken.
    m_window->WatchAddClick();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Speed"), QStringLiteral("TIME")}));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Speed := ???"), QStringLiteral("TIME := ???")}));
    EXPECT_EQ(WatchCount, 2);
    EXPECT_EQ(WatchTable[1].kind, kWatchObject);
    EXPECT_EQ(m_ui.Messages(), QStringList{kNotValidObject});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionError);
    EXPECT_EQ(m_events, (QStringList{QStringLiteral("begin"), QStringLiteral("choose 1"), QStringLiteral("choose 1"),
                                     QStringLiteral("choose 1"), QStringLiteral("choose 1"), QStringLiteral("end")}));
    // The add flag is back at 0 after end, and Save is enabled once the list holds names.
    EXPECT_EQ(WatchAddActive, 0);
    EXPECT_TRUE(m_window->WatchSave->isEnabled());
}

// An array of objects is taken with an element of its own (Aux_Counter has 0
// and 1 on the KXR board); without one, or with one it lacks, the pane says
// which elements it has.
TEST_F(WatchWindow, AddTakesAnElementOfAnArrayOfObjectsAndTellsTheElements)
{
    // An empty status means the pick is taken and nothing is shown; otherwise the single message
    // is kNotValidObject and the status pane lists the elements, as a list or as a range.
    const struct {
        const char* picked;
        const char* status; // empty: taken
    } cases[] = {
        {"Aux_Counter", "Aux_Counter is an array of objects: type one of its elements (0, 1) in Index:"},
        {"Aux_Counter[3]", "Aux_Counter has no element 3: type one of its elements (0, 1) in Index:"},
        {"Cam_Homing_Offset[32]", "Cam_Homing_Offset has no element 32: type one of its elements (0..31) in Index:"},
        {"Analog_In[x]", "Analog_In has no element x: type one of its elements (0..2) in Index:"},
        {"Aux_Counter[0]", ""},
        {"Aux_Counter[1]", ""},
        {"Cam_Homing_Offset[31]", ""},
    };
    QStringList taken;
    // taken grows across cases, so the list must hold only the taken picks in order, the newest
    // one a kWatchObject in the last entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        // Cleared per case so Messages() sees only this pick's message.
        m_ui.shown.clear();
        Picks({QString::fromLatin1(c.picked)});
        m_window->WatchAddClick();
        const QString status = QString::fromLatin1(c.status);
        if (status.isEmpty()) {
            taken << QString::fromLatin1(c.picked);
            EXPECT_TRUE(m_ui.shown.isEmpty());
            EXPECT_EQ(WatchTable[taken.size() - 1].kind, kWatchObject);
        } else {
            EXPECT_EQ(m_ui.Messages(), QStringList{kNotValidObject});
            EXPECT_EQ(m_window->WatchStatus->text(), status);
            EXPECT_FALSE(m_window->WatchStatus->isHidden());
        }
        EXPECT_EQ(Names(), taken);
    }
    EXPECT_EQ(WatchTable[1].value, WatchTable[0].value + 1) << "elements 0 and 1 are two objects";
    EXPECT_TRUE(m_window->WatchStatus->isHidden()) << "every name in the list resolves";
}

TEST_F(WatchWindow, DeleteAndDeleteAll)
{
    Picks({QStringLiteral("Speed"), QStringLiteral("TIME"), QStringLiteral("Gain")});
    m_window->WatchAddClick();
    // With no line selected, delete changes nothing.
    m_window->WatchDelClick(); // nothing selected
    EXPECT_EQ(WatchCount, 3);
    // Deleting row 1, TIME, moves Gain into entry 1 with its value 128.
    m_window->ListBox1->setCurrentRow(1);
    m_window->WatchDelClick();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Speed"), QStringLiteral("Gain")}));
    EXPECT_EQ(WatchTable[1].value, 128u) << "the table follows";
    // Clear All empties both lists and the table and disables Save again.
    m_window->ClearAll1Click();
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(WatchCount, 0);
    EXPECT_FALSE(m_window->WatchSave->isEnabled());
}

TEST_F(WatchWindow, ChangeRefusesWhatCannotBeSent)
{
    Picks({QStringLiteral("LIMIT"), QStringLiteral("Speed")});
    m_window->WatchAddClick();
    // No row selected: nothing is shown at all.
    m_window->ListBox1DblClick(); // no line selected
    EXPECT_TRUE(m_ui.shown.isEmpty());

    m_window->ListBox1->setCurrentRow(0);
    // LIMIT is a numeric constant, so the refusal is the only thing shown and no input box
    // appears.
    m_window->ListBox1DblClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{kNotValidObject}) << "a numeric constant is not changed";
    EXPECT_EQ(m_ui.shown.size(), 1) << "no value is asked for";

    m_ui.shown.clear();
    m_window->ListBox1->setCurrentRow(1);
    // "12x" is refused after the input box, and no command line is written.
    m_ui.textAnswers << QStringLiteral("12x");
    m_window->ListBox1DblClick();
    ASSERT_EQ(m_ui.shown.size(), 2);
    EXPECT_EQ(m_ui.shown[0].caption, QStringLiteral("Update Value"));
    EXPECT_EQ(m_ui.shown[0].text, QStringLiteral("Insert Item New Value"));
    EXPECT_EQ(m_ui.shown[1].text, kNotValidValue);
    EXPECT_TRUE(m_window->MessageLines().isEmpty()) << "nothing was sent";

    m_ui.textAnswers << QString();
    m_window->ListBox1DblClick();
    EXPECT_TRUE(m_window->MessageLines().isEmpty()) << "an empty answer sends nothing";

    // A valid answer writes the command line for Speed with its new value.
    m_ui.textAnswers << QStringLiteral("12");
    m_window->ListBox1DblClick();
    ASSERT_FALSE(m_window->MessageLines().isEmpty());
    EXPECT_TRUE(m_window->MessageLines().first().endsWith(QStringLiteral(">> 0 SET SPEED 12 ")))
        << m_window->MessageLines().first().toStdString();
}

TEST_F(WatchWindow, OpenNeedsACompiledProgram)
{
    // With CompiledLastCode at -1 the open is refused before any file dialog.
    CompiledLastCode = -1;
    m_window->WatchOpenClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("You must compile the MORVAN source program first!!")});
    EXPECT_EQ(m_ui.shown.size(), 1) << "no file is asked for";

    // A one-instruction program is a compiled program.
    CompiledLastCode = 0;
    m_ui.shown.clear();
    // The file dialog's queued answer is a two-name list file.
    m_ui.fileAnswers << File("2\r\nSpeed\r\nMemWord\r\n");
    m_window->WatchOpenClick();
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Open Watch List"));
    EXPECT_EQ(m_ui.shown[0].file.filter, QStringLiteral("Watch List Files|*.wtc"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("Speed"), QStringLiteral("MemWord")}));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("Speed := ???"), QStringLiteral("MemWord := ???")}));
    // Opening rebuilds the table, so MemWord resolves to a memory word.
    EXPECT_EQ(WatchTable[1].kind, kWatchMemWord);
    EXPECT_TRUE(m_window->WatchSave->isEnabled());
}

TEST_F(WatchWindow, ABadFileLeavesTheListAsItWas)
{
    Picks({QStringLiteral("Speed")});
    m_window->WatchAddClick();
    // Too few names for the count, no count, and an empty file each fail with the same message and
    // leave the one-name list in place.
    for (const QByteArray& bytes : {QByteArray("3\r\nA\r\nB\r\n"), QByteArray("x\r\n"), QByteArray()}) {
        m_ui.shown.clear();
        m_ui.fileAnswers << File(bytes);
        m_window->WatchOpenClick();
        EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Error Opening File!")}) << bytes.toStdString();
        EXPECT_EQ(Names(), QStringList{QStringLiteral("Speed")});
    }
    m_ui.shown.clear();
    // A file that does not exist fails the same way, and the table keeps its one entry.
    m_ui.fileAnswers << m_dir.filePath(QStringLiteral("missing.wtc"));
    m_window->WatchOpenClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Error Opening File!")});
    EXPECT_EQ(WatchCount, 1);
}

TEST_F(WatchWindow, SaveWritesTheNames)
{
    m_window->WatchSaveClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Watch List is empty!")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Warning);

    Picks({QStringLiteral("Speed"), QStringLiteral("TIME")});
    m_window->WatchAddClick();
    // The shown line is changed so the check below proves Save writes the names from BufList, not
    // the value lines.
    m_window->ListBox1->item(0)->setText(QStringLiteral("Speed := 3 (3H)"));
    const QString path = m_dir.filePath(QStringLiteral("saved.wtc"));
    m_ui.shown.clear();
    m_ui.fileAnswers << path;
    m_window->WatchSaveClick();
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Save Watch List"));
    // The save dialog asks before overwriting an existing file.
    EXPECT_TRUE(m_ui.shown[0].file.confirmOverwrite);
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, QByteArray("2\r\nSpeed\r\nTIME\r\n"));

    m_ui.shown.clear();
    // A folder that does not exist makes the write fail with its own message.
    m_ui.fileAnswers << m_dir.filePath(QStringLiteral("no/such/folder/x.wtc"));
    m_window->WatchSaveClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Error Saving File!")});
}

} // namespace
