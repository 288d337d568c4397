// What the resources list and the label list offer, how the filters narrow
// it, and where a pick goes.
#include "compiler/BoardTables.h"
#include "compiler/SymbolTables.h"
#include "ide/pickers/ResourcePicks.h"
#include "terminal/TerminalState.h"
#include "tests/ide/pickers/ProgramTables.h"
#include "tests/terminal/loop/RecordingView.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from a cleared terminal and resource state and the sample program without a
// task. TearDown clears the symbol tables again.
class Picks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminalState();
        ResetResourceState();
        DeclareSampleProgram(false);
    }
    void TearDown() override
    {
        ResetSymbolTables();
        ResetTerminalState();
    }
};

// The names come out sorted and with the case they were declared in, not as their upper-case keys.
TEST_F(Picks, VariablesAreSortedInTheCaseTheUserWrote)
{
    EXPECT_EQ(ResourceNames(ResourcePage::Variables), (QStringList{"Gain", "Speed"}));
}

TEST_F(Picks, StringConstantsAndOtherConstantsHaveTheirOwnPages)
{
    EXPECT_EQ(ResourceNames(ResourcePage::StringDefs), QStringList{"Greeting"});
    const QStringList defs = ResourceNames(ResourcePage::ConstDefs);
    EXPECT_TRUE(defs.contains(QStringLiteral("Limit")));
    EXPECT_FALSE(defs.contains(QStringLiteral("Greeting")));
    // Then every symbolic name of the board.
    int systemDefs = 0;
    // SystemDefTable ends with an entry whose Name is null, so counting stops there.
    while (SystemDefTable[size_t(systemDefs)].Name)
        ++systemDefs;
    ASSERT_GT(systemDefs, 0);
    // The constants page holds the program's one numeric constant, Limit, plus one entry for every
    // symbolic name of the board. The string constant is kept out.
    EXPECT_EQ(defs.size(), 1 + systemDefs);
    EXPECT_TRUE(defs.contains(QString::fromLatin1(SystemDefTable[0].Name)));
}

TEST_F(Picks, ObjectsAreTheDocumentedSystemObjectsSortedWithoutRegardToCase)
{
    const QStringList objects = ResourceNames(ResourcePage::Objects);
    ASSERT_FALSE(objects.isEmpty());
    EXPECT_TRUE(objects.contains(QString::fromLatin1(SystemObjectInfoTable[0].Name)));
    // Each neighbouring pair is compared without regard to case, so any pair out of order fails
    // and reports the later name.
    for (int i = 1; i < objects.size(); ++i)
        EXPECT_LE(objects[i - 1].compare(objects[i], Qt::CaseInsensitive), 0) << objects[i].toStdString();
}

// Board 7 loads no object tables, so the objects page is empty. kBoardKxr is loaded again at the
// end because TearDown does not reload board tables.
TEST_F(Picks, ABoardWithoutTablesOffersNoObjects)
{
    Settings.TargetBoard = 7;
    LoadBoardTables(Settings.TargetBoard);
    EXPECT_TRUE(ResourceNames(ResourcePage::Objects).isEmpty());
    Settings.TargetBoard = kBoardKxr;
    LoadBoardTables(Settings.TargetBoard);
}

struct FilterCase {
    const char* filter;
    bool whileTyping;
    QStringList kept;
};

class Filters : public ::testing::TestWithParam<FilterCase> {};

// Names are kept when they contain the filter anywhere, ignoring case; for example "dlim" matches
// the middle of "SpeedLimit".
TEST_P(Filters, KeepEntriesHoldingTheText)
{
    const FilterCase& c = GetParam();
    const QStringList names = {"Gain", "Speed", "SpeedLimit", "Spare"};
    EXPECT_EQ(FilterAppliesWhileTyping(QString::fromLatin1(c.filter)), c.whileTyping);
    EXPECT_EQ(FilterNames(names, QString::fromLatin1(c.filter)), c.kept);
}

// An empty filter applies and keeps everything. A two-character filter still narrows the list when
// it is applied but is not applied while typing. Three characters apply at once.
INSTANTIATE_TEST_SUITE_P(Picks, Filters,
                         ::testing::Values(FilterCase{"", true, {"Gain", "Speed", "SpeedLimit", "Spare"}},
                                           FilterCase{"SP", false, {"Speed", "SpeedLimit", "Spare"}},
                                           FilterCase{"SPE", true, {"Speed", "SpeedLimit"}},
                                           FilterCase{"spe", true, {"Speed", "SpeedLimit"}},
                                           FilterCase{"dlim", true, {"SpeedLimit"}},
                                           FilterCase{"xyz", true, {}}));

// An empty index leaves the object name bare, and on any other page the index is ignored.
TEST(PickedNames, AnObjectWithAnIndexGetsTheSuffix)
{
    EXPECT_EQ(PickedName(ResourcePage::Objects, QStringLiteral("Task_Id"), QStringLiteral("3")),
              QStringLiteral("Task_Id[3]"));
    EXPECT_EQ(PickedName(ResourcePage::Objects, QStringLiteral("Task_Id"), QString()), QStringLiteral("Task_Id"));
    // The index belongs to the objects page only.
    EXPECT_EQ(PickedName(ResourcePage::Variables, QStringLiteral("Speed"), QStringLiteral("3")),
              QStringLiteral("Speed"));
}

// Page and kind map in both directions. Kind 0, which no page in the table uses, maps to the
// objects page.
TEST(ResourceKinds, FollowThePage)
{
    const std::pair<ResourcePage, int> pages[] = {{ResourcePage::Objects, 8},
                                                   {ResourcePage::Variables, 6},
                                                   {ResourcePage::StringDefs, 255},
                                                   {ResourcePage::ConstDefs, 254}};
    for (const auto& [page, kind] : pages) {
        EXPECT_EQ(ResourceKindOf(page), kind);
        EXPECT_EQ(ResourcePageOf(kind), page);
    }
    EXPECT_EQ(ResourcePageOf(0), ResourcePage::Objects);
}

enum class Session { None, Terminal, WatchAdd };

struct RouteCase {
    const char* name;
    Session session;
    bool statement;
    PickStatement kind;
    PickTarget target;
    const char* text;
};

class Routes : public ::testing::TestWithParam<RouteCase> {
protected:
    void SetUp() override { ResetTerminalState(); }
    void TearDown() override { ResetTerminalState(); }
};

// A statement case goes through RouteStatement with its kind. The other cases go through
// RoutePick, and their kind field is left empty.
TEST_P(Routes, SendThePickWhereItBelongs)
{
    const RouteCase& c = GetParam();
    // The terminal counts as closed only for Session::None. A watch-add session runs with the
    // terminal open.
    TerminalClosed = c.session == Session::None ? 1 : 0;
    WatchAddActive = c.session == Session::WatchAdd ? 1 : 0;
    const QString name = QStringLiteral("Speed");
    const PickRoute route = c.statement ? RouteStatement(c.kind, name) : RoutePick(name);
    EXPECT_EQ(route.Target, c.target);
    EXPECT_EQ(route.Text, QString::fromLatin1(c.text));
}

// A watch-add session sends a plain pick to the watch list even though the terminal is open. In
// the editor, Print and SetZero end with CR LF, but in the terminal they do not. Set never ends
// its line. The case name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Picks, Routes,
    ::testing::Values(
        RouteCase{"PickForTheWatchList", Session::WatchAdd, false, {}, PickTarget::WatchList, "Speed"},
        RouteCase{"PickIntoTheCommandLine", Session::Terminal, false, {}, PickTarget::CommandLineAppend, "Speed"},
        RouteCase{"PickIntoTheEditor", Session::None, false, {}, PickTarget::Editor, "Speed"},
        RouteCase{"PrintInTheTerminal", Session::Terminal, true, PickStatement::Print, PickTarget::CommandLineReplace,
                  "PRINT (Speed);"},
        RouteCase{"SetInTheTerminal", Session::Terminal, true, PickStatement::Set, PickTarget::CommandLineReplace,
                  "Speed := "},
        RouteCase{"SetZeroInTheTerminal", Session::Terminal, true, PickStatement::SetZero,
                  PickTarget::CommandLineReplace, "Speed := 0;"},
        RouteCase{"PrintInTheEditor", Session::None, true, PickStatement::Print, PickTarget::Editor,
                  "PRINT (Speed);\r\n"},
        RouteCase{"SetInTheEditor", Session::None, true, PickStatement::Set, PickTarget::Editor, "Speed := "},
        RouteCase{"SetZeroInTheEditor", Session::None, true, PickStatement::SetZero, PickTarget::Editor,
                  "Speed := 0;\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain pick is appended to "PRINT (" and a statement replaces the whole line. With the terminal
// closed, delivery returns false and leaves the text as it was.
TEST_F(Routes, TheCommandLineGetsAppendedOrReplaced)
{
    TerminalClosed = 0;
    SetCommandLineText(QStringLiteral("PRINT ("));
    EXPECT_TRUE(DeliverToCommandLine(RoutePick(QStringLiteral("Speed"))));
    EXPECT_EQ(CommandLineText(), QStringLiteral("PRINT (Speed"));
    EXPECT_TRUE(DeliverToCommandLine(RouteStatement(PickStatement::Print, QStringLiteral("Gain"))));
    EXPECT_EQ(CommandLineText(), QStringLiteral("PRINT (Gain);"));
    TerminalClosed = 1;
    EXPECT_FALSE(DeliverToCommandLine(RoutePick(QStringLiteral("Speed"))));
    EXPECT_EQ(CommandLineText(), QStringLiteral("PRINT (Gain);"));
}

// Once a view is installed, delivery edits that view's command line. The view is removed before
// the local object goes out of scope.
TEST_F(Routes, AnInstalledCommandLineIsUsed)
{
    RecordingView terminal;
    terminal.commandLine = QStringLiteral("SET ");
    InstallTerminalView(&terminal);
    TerminalClosed = 0;
    DeliverToCommandLine(RoutePick(QStringLiteral("Speed")));
    EXPECT_EQ(terminal.commandLine, QStringLiteral("SET Speed"));
    RemoveTerminalView(&terminal);
}

// With no task, every label is in the label list, sorted, and the tasks list is empty.
TEST_F(Picks, WithoutTasksEveryLabelIsListed)
{
    EXPECT_FALSE(ProgramHasTasks());
    EXPECT_EQ(LabelPickNames(), (QStringList{"Loop", "Start", "Worker"}));
    EXPECT_TRUE(TaskPickNames().isEmpty());
}

// Worker, the entry label of task 1, leaves the label list and is the only task.
TEST_F(Picks, TaskEntryLabelsAreListedAsTasks)
{
    DeclareSampleProgram(true);
    EXPECT_TRUE(ProgramHasTasks());
    EXPECT_EQ(LabelPickNames(), (QStringList{"Loop", "Start"}));
    EXPECT_EQ(TaskPickNames(), QStringList{"Worker"});
}

// A line is found both for a plain label and for a task entry. An unknown name gives -1.
TEST_F(Picks, ALabelsLineIsFoundByItsListedName)
{
    DeclareSampleProgram(true);
    EXPECT_EQ(LabelPickLine(QStringLiteral("Loop")), 9);
    EXPECT_EQ(LabelPickLine(QStringLiteral("Worker")), 20);
    EXPECT_EQ(LabelPickLine(QStringLiteral("Nowhere")), -1);
}

// With the tables cleared, the variable, string and label lists are all empty.
TEST_F(Picks, AnEmptyProgramListsNothing)
{
    ResetSymbolTables();
    EXPECT_TRUE(ResourceNames(ResourcePage::Variables).isEmpty());
    EXPECT_TRUE(ResourceNames(ResourcePage::StringDefs).isEmpty());
    EXPECT_TRUE(LabelPickNames().isEmpty());
    EXPECT_TRUE(TaskPickNames().isEmpty());
}

} // namespace
