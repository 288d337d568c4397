// A user's whole road through the real windows, against a morvan-sim that
// runs in a process of its own on Modbus TCP: the program file opened in the
// main window (Ctrl+O), compiled (F4) and downloaded (F6), the terminal
// online (F5), each a key pressed in the main window, a breakpoint set in the listing, the program started, stopped
// there, a variable watched and seen to change after a Continue.
// Only the boxes are answered by the scripted UI service; the clock is the
// real one, so every wait is for what the windows show, with a generous limit.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/ObjectImage.h"
#include "ide/build/BuildReports.h"
#include "ide/IdeGlobals.h"
#include "ide/main/Main.h"
#include "ide/pickers/Obj_Idx.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "terminal/listing/ListingMap.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "terminal/listing/Unit2.h"
#include "terminal/watch/WatchList.h"
#include "tests/e2e/CounterProgram.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

constexpr int kLimitMs = 60000;

// Steps run one after the other from a timer, each until it says it is done;
// the terminal's session runs its own loop meanwhile, so no step may wait in
// place. A step that is not done within the limit fails the test and ends the
// session.
class Steps : public QObject {
public:
    struct Step {
        const char* what;
        std::function<bool()> done;
    };
    explicit Steps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &Steps::Tick);
    }
    void Start()
    {
        m_since.start();
        m_timer.start();
    }
    bool Finished() const { return m_next >= m_steps.size(); }
    const char* Waiting() const { return Finished() ? "" : m_steps[m_next].what; }

private:
    void Tick()
    {
        if (Finished()) {
            m_timer.stop();
            return;
        }
        if (m_steps[m_next].done()) {
            ++m_next;
            m_since.restart();
        } else if (m_since.elapsed() > kLimitMs) {
            ADD_FAILURE() << "not done within the limit: " << m_steps[m_next].what;
            m_timer.stop();
            TerminalClosed = 1;
        }
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_since;
};

// The watch picker's resources window, answered as a user would: the first
// time it opens, the variable's entry double-clicked (the list's own signal,
// as the offscreen platform places no mouse on a window just shown); the next
// time, closed.
class PickVariable : public QObject {
public:
    explicit PickVariable(QString name) : m_name(std::move(name)) { Obj_Sel->installEventFilter(this); }
    ~PickVariable() override { Obj_Sel->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Obj_Sel && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { Answer(); });
        return false;
    }

private:
    void Answer()
    {
        if (m_picked) {
            Obj_Sel->reject();
            return;
        }
        m_picked = true;
        Obj_Sel->PageControl1->setCurrentWidget(Obj_Sel->Vars);
        QListWidget* list = Obj_Sel->ListResVars;
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count() && !item; ++i)
            if (list->item(i)->text().section(QLatin1Char(' '), 0, 0) == m_name)
                item = list->item(i);
        if (!item) {
            ADD_FAILURE() << "no variable " << m_name.toStdString() << " in the resources window";
            Obj_Sel->reject();
            return;
        }
        list->setCurrentItem(item);
        list->scrollToItem(item);
        item->setSelected(true);
        emit list->itemDoubleClicked(item); // what a double-click on the entry sends
        if (Obj_Sel->isVisible()) {
            ADD_FAILURE() << "the double-click on " << m_name.toStdString() << " did not pick it";
            Obj_Sel->reject();
        }
    }

    QString m_name;
    bool m_picked = false;
};

class WindowsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_sim.setProgram(QStringLiteral(MORVAN_SIM_PROGRAM));
        m_sim.setArguments({"--board", "kxr", "--tcp", "0", "--no-pty"});
        m_sim.start();
        ASSERT_TRUE(m_sim.waitForStarted(kLimitMs)) << m_sim.errorString().toStdString();
        QByteArray said;
        QElapsedTimer t;
        t.start();
        while (!said.contains("ready\n") && t.elapsed() < kLimitMs && m_sim.waitForReadyRead(kLimitMs))
            said += m_sim.readAllStandardOutput();
        const QRegularExpressionMatch port =
            QRegularExpression(QStringLiteral("tcp 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(said));
        ASSERT_TRUE(port.hasMatch()) << said.constData();

        ResetTerminalState();
        DefaultSettings();
        Settings.TargetBoard = kBoardKxr;
        Settings.LinkIsEthernet = 1;
        SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
        Settings.TcpPort = uint16_t(port.captured(1).toUInt());
        SetPathField(Settings.WorkingFolder, m_dir.path());
        EXPECT_TRUE(SaveSettings());
        CreateForms();

        m_source = m_dir.filePath(QStringLiteral("COUNTER.mrv"));
        QFile file(m_source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProgramText, qint64(sizeof kProgramText - 1));
    }
    void TearDown() override
    {
        delete Form1; // owns every other window
        Form1 = nullptr;
        ResetTerminalState();
        m_sim.kill();
        m_sim.waitForFinished(kLimitMs);
    }
    // A key pressed in the window once it holds the keyboard, as the user presses it.
    static void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, kLimitMs));
        QTest::keyClick(window, key, modifiers);
    }
    // The main window's menu item of that shortcut.
    static QAction* Item(const char* name, Qt::Key key)
    {
        auto* action = Form1->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut(), QKeySequence(key)) << name;
        return action;
    }
    // The first code line of the listing at or after this statement of the program.
    static int ListingLine(const QString& statement)
    {
        bool seen = false;
        for (int line = 0; line < Form2->LstFile->lines(); ++line) {
            seen = seen || Form2->LstFile->text(line).contains(statement);
            if (seen && CodeIndexOfListingLine(line) >= 0)
                return line;
        }
        return -1;
    }
    static bool StoppedAt(uint32_t codeIndex)
    {
        return ProgramCounter == codeIndex && !(BoardStatusWord & kStatusExecuting);
    }
    static QString Watched(int row)
    {
        const QListWidgetItem* item = Terminal->ListBox1->item(row);
        return item ? item->text() : QString();
    }

    QTemporaryDir m_dir;
    QString m_source;
    QProcess m_sim;
    ScriptedUi m_ui;
};

TEST_F(WindowsEndToEnd, OpenCompileDownloadGoOnlineStopAtABreakpointAndWatch)
{
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));

    m_ui.fileAnswers.enqueue(m_source);
    Key(Form1, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(CurrentFileName, m_source);
    EXPECT_EQ(Form1->Source1->Lines().value(8), QStringLiteral("IF N < 1000 THEN"));

    Key(Form1, Qt::Key_F4);
    ASSERT_EQ(m_ui.Messages(), QStringList{CompileSuccessReport(ObjectImageLast, kBoardKxr)});
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("COUNTER.BOBJ"))));

    Item("Download1", Qt::Key_F6);
    Key(Form1, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_ui.Messages().size() >= 2; }, kLimitMs));
    ASSERT_EQ(m_ui.Messages().value(1), QStringLiteral("File downloaded succesfully")) << m_ui.Messages().join(" | ").toStdString();

    int breakpointLine = -1;
    QString firstValue;
    Steps steps({
        {"the terminal online", [] { return Terminal->isVisible() && TerminalOnline == 1; }},
        {"the listing asked for",
         [] {
             Terminal->ShowLSTFile1->trigger();
             return true;
         }},
        {"the listing shown", [] { return Form2->isVisible() && Form2->LstFile->lines() > 1; }},
        {"a breakpoint on the IF",
         [&] {
             breakpointLine = ListingLine(QStringLiteral("IF N < 1000"));
             if (breakpointLine < 0)
                 return false;
             Form2->LstFileGutterDblClick(breakpointLine);
             return BreakpointAtLine(breakpointLine);
         }},
        {"the program started",
         [] {
             Terminal->Start1->trigger();
             return true;
         }},
        {"the program stopped at the breakpoint", [] { return StoppedAt(3); }},
        {"N watched",
         [] {
             PickVariable pick(QStringLiteral("N"));
             Terminal->findChild<QAction*>(QStringLiteral("AddItem1"))->trigger();
             return Terminal->ListBox1->count() == 1;
         }},
        {"N's value shown",
         [&] {
             firstValue = Watched(0);
             return firstValue.startsWith(QStringLiteral("N := ")) && firstValue.contains(QLatin1Char('('));
         }},
        {"the program continued",
         [] {
             Terminal->Continue1->trigger();
             return true;
         }},
        {"N changed at the next stop", [&] { return StoppedAt(3) && Watched(0) != firstValue && Watched(0).contains(QLatin1Char('(')); }},
        {"the terminal closed",
         [] {
             Terminal->Close1->trigger();
             return true;
         }},
    });
    QTimer::singleShot(0, &steps, [&] { steps.Start(); });
    Item("TerminalWindow1", Qt::Key_F5);
    Key(Form1, Qt::Key_F5); // runs the session until the terminal is closed
    EXPECT_TRUE(steps.Finished()) << "stopped waiting for: " << steps.Waiting();
    EXPECT_EQ(CodeIndexOfListingLine(breakpointLine), 3);
    EXPECT_EQ(firstValue, QStringLiteral("N := 1 (1H)"));
    EXPECT_EQ(Watched(0), QStringLiteral("N := 2 (2H)"));
    EXPECT_EQ(TerminalClosed, 1);
}

} // namespace
