// The scope window offscreen: a live run against the simulated drive, the
// stop write, sample files loaded with their messages, the time frame, and
// the chart options dialog.
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/Graph_Options1.h"
#include "panels/scope/ScopeChartView.h"
#include "panels/scope/ScopePlot.h"
#include "platform/ControlBinding.h"
#include "sim/drive/DriveScope.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ChartTexts.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Spins the event loop in 5 ms slices, so timers and the board's replies get handled meanwhile.
void RunEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Tells the test of each message box as it is shown.
class WatchingUi : public ScriptedUi {
public:
    // Called with each message text before the scripted answer is taken, while the window is still
    // showing the box, so a test can inspect the window's state at that moment.
    std::function<void(const QString&)> onMessage;
    MsgResult Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override
    {
        if (onMessage)
            onMessage(text);
        return ScriptedUi::Message(text, caption, icon, buttons);
    }
};

// A load of 99 % leaves 1 % free, which drives the out-of-memory stop.
uint32_t FullMemory() { return 99; }

class ScopeWindow : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // The globals point at the objects under test. TearDown sets them back to null, so no
        // later test reaches a deleted window.
        StartServices(GetParam(), "drive");
        FormMotorFdbStd = m_form = new TFormMotorFdbStd;
        Graph_Options = m_options = new TGraph_Options(m_form);
        ResetGraphOptionsState();
    }
    void TearDown() override
    {
        // Closing before deleting lets the close path end any run and write its file while the
        // services are still up. The services go down last.
        m_form->close();
        delete m_form;
        FormMotorFdbStd = nullptr;
        Graph_Options = nullptr;
        ServicesBase::TearDown();
    }

    // Answers queued here are used up in order by the window's message boxes and file dialogs.
    WatchingUi m_ui;
    TFormMotorFdbStd* m_form = nullptr;
    TGraph_Options* m_options = nullptr;
    QTemporaryDir m_dir;
};

TEST_P(ScopeWindow, LiveRunDrawsSavesAndEndsWithTheStopWrite)
{
    m_form->show();
    // The KP gain shows 1200 on opening, and the title ends in the free-memory figure.
    EXPECT_EQ(m_form->findChild<QLineEdit*>(QStringLiteral("FDB_KP"))->text(), QStringLiteral("1200"));
    EXPECT_TRUE(m_form->windowTitle().startsWith(QStringLiteral("Motor Feedback Tuning (")));
    EXPECT_FALSE(m_form->Panel3->isVisible());

    const QString path = m_dir.filePath(QStringLiteral("live.fdbsm"));
    // Yes answers the question about saving, and the queued path answers the file dialog that
    // follows.
    m_ui.messageAnswers.enqueue(MsgResult::Yes); // save
    m_ui.fileAnswers.enqueue(path);
    m_form->BitBtnStart->click();
    EXPECT_FALSE(m_form->BitBtnStart->isEnabled());
    EXPECT_TRUE(m_form->BitBtnStop->isEnabled());
    // Until a good share of the run has been read (a loaded machine reads slower).
    QElapsedTimer reading;
    reading.start();
    // Waits for more than 100 samples, for at most 60 s.
    while (m_form->Store(0).Size() <= 100 && reading.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Clearing the log leaves only the requests from Stop onward to search.
    m_board.ClearLog();
    m_form->BitBtnStop->click();
    EXPECT_TRUE(m_form->BitBtnStart->isEnabled());
    EXPECT_FALSE(m_form->Acquisition().Running());

    const ScopeSeriesStore& speed = m_form->Store(0);
    ASSERT_GT(speed.Size(), 100u);
    EXPECT_EQ(speed.At(0).x(), 0);
    for (int k = 1; k < kScopeSeriesCount; ++k)
        EXPECT_EQ(m_form->Store(k).Size(), speed.Size());
    const FdbSampleLoad file = ReadFdbSampleFile(path);
    ASSERT_EQ(file.result, FdbLoadResult::Ok);
    // Ten records for each sample time, one per series.
    EXPECT_EQ(file.records.size(), 10 * speed.Size());
    // End_Time shows the last x in seconds, as milliseconds times 0.001 through FormatMax3.
    EXPECT_EQ(m_form->End_Time->text(), FormatMax3(m_form->MaxSeriesX() * 0.001));

    bool stopWrite = false;
    // The stop write is a Modbus function 16 write of 57 registers at 0x2440 whose first value is
    // 0.
    for (const SimRequest& r : Requests())
        stopWrite |= r.function == 16 && r.first == 0x2440 && r.count == 57 && r.values[0] == 0;
    EXPECT_TRUE(stopWrite);

    // Forcing a redraw and a paint makes PointsDrawn count what the chart actually drew.
    m_form->RedrawNow();
    m_form->ChartView->grab();
    EXPECT_GT(m_form->Plot().PointsDrawn(0), 0) << "the visible window reaches the chart";
    // At most two points per column over 2000 columns, plus one neighbour on each side.
    EXPECT_LE(m_form->Plot().PointsDrawn(0), 2 * 2000 + 2);
}

TEST_P(ScopeWindow, AReadFailureStopsTheRunWithItsMessage)
{
    m_form->show();
    // No declines saving, so the run ends with no file dialog.
    m_ui.messageAnswers.enqueue(MsgResult::No);
    m_form->BitBtnStart->click();
    // Lets the run begin reading before reads at 0x2440 are refused.
    RunEventsFor(450);
    RefuseAt(0x2440);
    QElapsedTimer t;
    t.start();
    // Waits up to 5 s for the failure to stop the timer.
    while (m_form->Timer1->isActive() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(m_form->Timer1->isActive());
    EXPECT_TRUE(m_ui.Messages().contains(QStringLiteral("Unable to read data from drive! Acquisition Aborted!")));
    EXPECT_TRUE(m_form->BitBtnStart->isEnabled());
}

// A read failure and full memory are both told after the run has ended: the
// reader reads no more while the box is up.
TEST_P(ScopeWindow, TheRunEndsBeforeItsMessageWhateverTheCause)
{
    m_form->show();
    const struct {
        const char* message;
        bool memory;
    } cases[] = {
        {"Unable to read data from drive! Acquisition Aborted!", false},
        {"The system ran out of memory. Acquisition stopped!", true},
    };
    for (const auto& c : cases) {
        const bool memory = c.memory;
        m_ui.messageAnswers.enqueue(MsgResult::No); // no file
        m_form->BitBtnStart->click();
        ASSERT_TRUE(m_form->Timer1->isActive());
        std::optional<bool> ended;
        size_t requestsWhenTold = 0;
        // Records, at the moment the box appears, whether the run has already ended and how many
        // requests have gone out.
        m_ui.onMessage = [&](const QString& text) {
            if (text == QLatin1String(c.message)) {
                ended = m_form->BitBtnStart->isEnabled() && !m_form->Acquisition().Running() &&
                        !m_form->Acquisition().ReaderBusy();
                requestsWhenTold = Requests().size();
            }
        };
        m_board.ClearLog();
        if (memory) {
            // With the load source at 99 %, 200 timer ticks are driven by hand, with no event loop
            // between them.
            SetMemoryLoadSource(&FullMemory);
            for (int tick = 0; tick < 200; ++tick)
                m_form->Timer1Timer();
            // Restores the real source so later code reads the machine again.
            SetMemoryLoadSource(nullptr);
        } else {
            RefuseAt(0x2440);
            QElapsedTimer t;
            t.start();
            while (m_form->Timer1->isActive() && t.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            // Lets the next case's reads succeed again.
            m_board.ClearFaults();
        }
        m_ui.onMessage = nullptr;
        ASSERT_TRUE(ended.has_value()) << c.message;
        EXPECT_TRUE(*ended) << c.message;
        bool stopWritten = false;
        const auto log = Requests();
        // Only requests logged before the box appeared count.
        for (size_t i = 0; i < requestsWhenTold && i < log.size(); ++i)
            stopWritten |= log[i].function == 16 && log[i].first == 0x2440;
        EXPECT_TRUE(stopWritten) << c.message << ": the stop write went out before the box";
        EXPECT_FALSE(m_form->Timer1->isActive());
        EXPECT_TRUE(m_form->BitBtnStart->isEnabled());
        if (memory) {
            EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Motor Feedback Tuning (1 % free mem)"));
        }
        // Empties the chart so the next start does not first show the data-loss warning, which
        // would take the No meant for saving.
        m_form->ClearAllSeries();
    }
}

TEST_P(ScopeWindow, ANewRunAsksBeforeTheDataGoes)
{
    m_form->show();
    // With one point already held, Start asks first; No leaves the point and the Start button as
    // they were.
    m_form->AddPoint(0, 10, 1);
    m_ui.messageAnswers.enqueue(MsgResult::No);
    m_form->BitBtnStart->click();
    EXPECT_TRUE(m_form->BitBtnStart->isEnabled());
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Warning! Current data will be lost! Continue?")});
    EXPECT_EQ(m_form->Store(0).Size(), 1u);
}

// The window has no key that closes it: Escape, on the window or in one of its
// fields, leaves it and its run as they were; closing it then ends the run and
// writes its file as Stop does.
TEST_P(ScopeWindow, EscapeLeavesTheWindowAndItsRunAsTheyAre)
{
    m_form->show();
    const QString path = m_dir.filePath(QStringLiteral("escape.fdbsm"));
    m_ui.messageAnswers.enqueue(MsgResult::Yes); // save
    m_ui.fileAnswers.enqueue(path);
    m_form->BitBtnStart->click();
    const auto readSoFar = [&](size_t n) {
        QElapsedTimer reading;
        reading.start();
        while (m_form->Store(0).Size() <= n && reading.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return m_form->Store(0).Size() > n;
    };
    ASSERT_TRUE(readSoFar(10));
    // Escape goes to the window itself and then to one of its edit fields.
    for (QWidget* target : {static_cast<QWidget*>(m_form), static_cast<QWidget*>(m_form->S_CUR_VAL)}) {
        QTest::keyClick(target, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(m_form->isVisible()) << target->objectName().toStdString();
        EXPECT_TRUE(m_form->Timer1->isActive()) << target->objectName().toStdString();
        EXPECT_TRUE(m_form->Acquisition().Running()) << target->objectName().toStdString();
    }
    const size_t before = m_form->Store(0).Size();
    ASSERT_TRUE(readSoFar(before + 10)) << "the run goes on";

    m_board.ClearLog();
    const size_t samples = m_form->Store(0).Size();
    // Closing ends the run and writes to the path that was queued when the run started.
    m_form->close();
    EXPECT_FALSE(m_form->Timer1->isActive());
    EXPECT_FALSE(m_form->Acquisition().Running());
    const FdbSampleLoad file = ReadFdbSampleFile(path);
    ASSERT_EQ(file.result, FdbLoadResult::Ok);
    // At least, because samples read after the count was taken still reach the file; whole sample
    // rows keep the count a multiple of 10.
    EXPECT_GE(file.records.size(), 10 * samples);
    EXPECT_EQ(file.records.size() % 10, 0u);
    bool stopWrite = false;
    for (const SimRequest& r : Requests())
        stopWrite |= r.function == 16 && r.first == 0x2440 && r.count == 57 && r.values[0] == 0;
    EXPECT_TRUE(stopWrite);
}

// Every live case runs over both TCP and RTU, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Links, ScopeWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// Without a board: files, view and options.
class ScopeWindowOffline : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormMotorFdbStd = m_form = new TFormMotorFdbStd;
        Graph_Options = m_options = new TGraph_Options(m_form);
        ResetGraphOptionsState();
        m_form->show();
        // Starts each test with an empty list of shown messages.
        m_ui.shown.clear();
    }
    void TearDown() override
    {
        m_form->close();
        delete m_form;
        FormMotorFdbStd = nullptr;
        Graph_Options = nullptr;
    }
    QString WriteSamples(const char* name, const QByteArray& tail)
    {
        // A header line followed by the raw records, with no check of the writes.
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("FDB_TUNE V1.0\n") + tail);
        return path;
    }
    static QByteArray Record(uint32_t series, double t, double v)
    {
        uint8_t b[kFdbRecordBytes];
        PackFdbRecord({series, t, v}, b);
        return QByteArray(reinterpret_cast<const char*>(b), kFdbRecordBytes);
    }

    ScriptedUi m_ui;
    TFormMotorFdbStd* m_form = nullptr;
    TGraph_Options* m_options = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(ScopeWindowOffline, LoadReportsAndKeepsThePointsBeforeABadRecord)
{
    // Series 0 at 0 ms and series 1 at 4000 ms, so End_Time reads "4" seconds.
    m_ui.fileAnswers.enqueue(WriteSamples("good.fdbsm", Record(0, 0, 5) + Record(1, 4000, 6)));
    m_form->BitBtnLoad->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Data file imported succesfully!")});
    EXPECT_EQ(m_form->End_Time->text(), QStringLiteral("4"));
    EXPECT_EQ(m_form->Store(1).Size(), 1u);

    m_ui.shown.clear();
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    // Series 10 lies past the ten series, so the load stops there. The first record for series 2
    // stays, and the earlier series 1 data went when the warning was answered Yes.
    m_ui.fileAnswers.enqueue(WriteSamples("bad.fdbsm", Record(2, 1, 1) + Record(10, 2, 2) + Record(2, 3, 3)));
    m_form->BitBtnLoad->click();
    EXPECT_EQ(m_ui.Messages(), (QStringList{QStringLiteral("Warning! Current data will be lost! Continue?"),
                                            QStringLiteral("Error! Bad data file! Import aborted!")}));
    EXPECT_EQ(m_form->Store(2).Size(), 1u);
    EXPECT_EQ(m_form->Store(1).Size(), 0u);

    m_ui.shown.clear();
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    // A file with no sample header is refused, and the chart keeps its data.
    const QString other = m_dir.filePath(QStringLiteral("other.fdbsm"));
    QFile f(other);
    f.open(QIODevice::WriteOnly);
    f.write("something else entirely");
    f.close();
    m_ui.fileAnswers.enqueue(other);
    m_form->BitBtnLoad->click();
    EXPECT_TRUE(m_ui.Messages().contains(QStringLiteral("Error! Not recognized file format")));
    EXPECT_EQ(m_form->Store(2).Size(), 1u) << "a refused file leaves the chart";
}

TEST_F(ScopeWindowOffline, TimeFrameAndGoToTime)
{
    // "2,5" becomes 2500 ms, shown as "2.5", with a 250 ms step.
    m_ui.textAnswers.enqueue(QStringLiteral("2,5"));
    m_form->Time_FrameDblClick();
    EXPECT_EQ(m_form->TimeFrameMs(), 2500);
    EXPECT_EQ(m_form->Time_Frame->text(), QStringLiteral("2.5"));
    EXPECT_EQ(m_form->STEP_TIME->text(), QStringLiteral("250"));
    m_ui.textAnswers.enqueue(QStringLiteral("0"));
    m_form->Time_FrameDblClick();
    EXPECT_EQ(m_form->TimeFrameMs(), 5000);
    EXPECT_EQ(m_form->STEP_TIME->text(), QStringLiteral("500"));
    m_ui.textAnswers.enqueue(QStringLiteral("abc"));
    m_form->Time_FrameDblClick();
    EXPECT_EQ(m_form->TimeFrameMs(), 5000) << "text that is no number changes nothing";

    // Frames whose milliseconds overflow are refused with a message.
    for (const char* typed : {"3000000", "9e99", "2147483,648", "-3000000", "inf", "nan"}) {
        // Each refused value leaves the default 5000 ms frame, its 500 ms step, its text and the
        // view at 0..5000, and shows only the range message.
        m_ui.shown.clear();
        m_ui.textAnswers.enqueue(QString::fromLatin1(typed));
        m_form->Time_FrameDblClick();
        EXPECT_EQ(m_form->TimeFrameMs(), 5000) << typed;
        EXPECT_EQ(m_form->StepTimeMs(), 500) << typed;
        EXPECT_EQ(m_form->Time_Frame->text(), QStringLiteral("5")) << typed;
        EXPECT_EQ(m_form->BottomRange(), (AxisRange{0, 5000})) << typed;
        EXPECT_EQ(m_ui.Messages(),
                  QStringList{QStringLiteral("Error! The time frame must be from 0.001 to 2147483.647 seconds!")})
            << typed;
    }
    m_ui.shown.clear();
    // The largest frame is taken with no message; typing 0 afterwards brings back the default.
    m_ui.textAnswers.enqueue(QStringLiteral("2147483.647"));
    m_form->Time_FrameDblClick();
    EXPECT_EQ(m_form->TimeFrameMs(), 2147483647);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    m_ui.textAnswers.enqueue(QStringLiteral("0"));
    m_form->Time_FrameDblClick();

    // A zoom wider than 2^31 ms gives the largest frame, and says so.
    m_form->SetBottomRange({0, 3e9});
    // The zoom's 3e9 ms width is capped at the largest frame, and the cap is reported.
    m_form->ChartZoom();
    EXPECT_EQ(m_form->TimeFrameMs(), 2147483647);
    EXPECT_EQ(m_form->Time_Frame->text(), QStringLiteral("2147483.647"));
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("The time frame is limited to 2147483.647 seconds!")});
    // A zoom 2500 ms wide sets the frame to 2500.
    m_form->SetBottomRange({1000, 3500});
    m_form->ChartZoom();
    EXPECT_EQ(m_form->TimeFrameMs(), 2500);
    m_ui.textAnswers.enqueue(QStringLiteral("0"));
    m_form->Time_FrameDblClick();
    m_ui.shown.clear();

    // Series 0 gets a point every 4 ms through 10000 ms.
    for (int t = 0; t <= 10000; t += 4)
        m_form->AddPoint(0, t, t);
    m_ui.textAnswers.enqueue(QStringLiteral("3"));
    // 3 s is centred to 500..5500; 12 s lies past the data and leaves the view alone.
    m_form->GotoTime1Click();
    EXPECT_EQ(m_form->BottomRange(), (AxisRange{500, 5500}));
    m_ui.textAnswers.enqueue(QStringLiteral("12"));
    m_form->GotoTime1Click();
    EXPECT_EQ(m_form->BottomRange(), (AxisRange{500, 5500}));
    // With the 5000 ms frame the data's end gives 5000..10000, and the start gives 0..5000.
    m_form->BitBtn6Click();
    EXPECT_EQ(m_form->BottomRange(), (AxisRange{5000, 10000}));
    m_form->BitBtn5Click();
    EXPECT_EQ(m_form->BottomRange(), (AxisRange{0, 5000}));
}

TEST_F(ScopeWindowOffline, AutoScaleAndOptionsDialog)
{
    for (int t = 0; t < 100; ++t)
        m_form->AddPoint(4, t, 7);
    m_form->BitBtn1Click();
    EXPECT_EQ(m_form->SeriesAxis(4)->min(), 7);
    EXPECT_EQ(m_form->SeriesAxis(4)->max(), 7);

    // Shift-click on series 3: the list shows 3 and is locked; Cancel after
    // unticking Visible hides it; Y Min = Y Max gives max - 0.001.
    QTimer::singleShot(0, [this] {
        // ChartClickLegend returns only once the dialog closes, so these checks run from a zero
        // timer inside the dialog's own loop.
        EXPECT_EQ(m_options->ComboBox1->currentIndex(), 3);
        EXPECT_FALSE(m_options->ComboBox1->isEnabled());
        EXPECT_FALSE(m_options->BitBtn3->isVisible()) << "no chart editor here";
        m_options->CheckBox1->setChecked(false);
        m_options->Edit1->setText(QStringLiteral("10"));
        m_options->Edit2->setText(QStringLiteral("10"));
        // The unticked Visible box and the equal limits still reach the chart, as the checks that
        // follow show.
        m_options->BitBtn2->click();
    });
    const bool wasVisible = m_form->Series(3)->isVisible();
    m_form->ChartClickLegend(3, Qt::ShiftModifier);
    EXPECT_EQ(wasVisible, true);
    EXPECT_FALSE(m_form->Series(3)->isVisible());
    // 10 and 10 become 9.999..10, as OptionsLimits gives.
    EXPECT_DOUBLE_EQ(m_form->SeriesAxis(3)->min(), 9.999);
    EXPECT_DOUBLE_EQ(m_form->SeriesAxis(3)->max(), 10);

    // Options for all: a comma written back as a point.
    QTimer::singleShot(0, [this] {
        // Opened from the options button, the list is unlocked and holds every series.
        EXPECT_TRUE(m_options->ComboBox1->isEnabled());
        EXPECT_EQ(m_options->ComboBox1->count(), kScopeSeriesCount);
        m_options->Edit1->setText(QStringLiteral("-1"));
        m_options->Edit2->setText(QStringLiteral("1,5"));
        m_options->BitBtn1->click();
        // The edit is rewritten with a point once the values are taken.
        EXPECT_EQ(m_options->Edit2->text(), QStringLiteral("1.5"));
    });
    m_form->BitBtnOption->click();
    // The limits go to series 0, the selection the list shows.
    EXPECT_DOUBLE_EQ(m_form->SeriesAxis(0)->max(), 1.5);
    EXPECT_DOUBLE_EQ(m_form->SeriesAxis(0)->min(), -1);
}

// Every label of the chart shows its whole text at the window's size: as
// shown, and after Auto Scale over a run's values an hour into the run.
TEST_F(ScopeWindowOffline, EveryLabelShowsItsWholeText)
{
    const auto expectWhole = [this](const char* view) {
        // Waits 50 ms for layout before collecting the texts, and the labels that are cut show up
        // by name.
        RunEventsFor(50);
        const QStringList cut = CutChartTexts(ShownChartTexts(*m_form->ChartView));
        EXPECT_TRUE(cut.isEmpty()) << view << ": " << cut.join(QStringLiteral(", ")).toStdString();
    };
    expectWhole("as shown");
    // Speeds, currents, the bus voltage, the stall error, positions, the following and speed errors.
    const double reach[kScopeSeriesCount] = {3000, 2987.5, 7999, 7421, 398.6, 327.67, 655360, 654321.5, 999.9, 1499.9};
    for (int i = 0; i < kScopeSeriesCount; ++i)
        for (int t = 0; t <= 100; ++t)
            m_form->AddPoint(i, 3600000.0 + t * 50, reach[i] * (t - 50) / 50.0 + 0.125);
    m_form->BitBtn1Click();
    m_form->SetBottomRange({3600000, 3605000});
    expectWhole("auto scaled, an hour into the run");
}

// The group's every box and edit is bound by the options' table, once.
TEST_F(ScopeWindowOffline, OptionsTableBindsEveryControlOfTheGroup)
{
    // An empty Problem means the binding table raised no error.
    const auto* binding = m_options->findChild<ControlBinding*>();
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->Problem().isEmpty()) << binding->Problem().toStdString();
    QStringList controls;
    for (const QWidget* w : m_options->GroupBox1->findChildren<QWidget*>())
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QLineEdit*>(w))
            controls << w->objectName();
    QStringList bound;
    for (const Binding& b : binding->Rows())
        bound << b.control;
    controls.sort();
    bound.sort();
    EXPECT_EQ(bound, controls);
    // The group holds six boxes and edits, and each is bound exactly once.
    EXPECT_EQ(controls.size(), 6);
}

// The dialog shows the axis's limits as the chart holds them; a limit whose
// text holds no number keeps the axis's, through single precision.
TEST_F(ScopeWindowOffline, OptionsShowTheChartsLimitsAndKeepOneWithoutANumber)
{
    FdbSeriesConfig o = m_form->SeriesOptions(6);
    // -0.0004 prints as "0" through FormatMax3. After the edit leaves it, 655360.123 comes back as
    // 655360.125, its single-precision value.
    o.minimum = -0.0004;
    o.maximum = 655360.123;
    m_form->ApplySeriesOptions(6, o);
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(m_options->Edit1->text(), QStringLiteral("0"));
        EXPECT_EQ(m_options->Edit2->text(), QStringLiteral("655360.123"));
        m_options->Edit1->setText(QStringLiteral("-2,5"));
        m_options->Edit2->setText(QStringLiteral("abc"));
        // Closing the dialog still takes the edits. "-2,5" is written back as "-2.5", and "abc"
        // leaves the axis maximum as it was.
        m_options->close();
    });
    m_form->ChartClickLegend(6, Qt::ShiftModifier);
    EXPECT_EQ(m_options->Edit1->text(), QStringLiteral("-2.5"));
    EXPECT_EQ(m_options->Edit2->text(), QStringLiteral("abc"));
    EXPECT_EQ(m_form->SeriesAxis(6)->min(), -2.5);
    EXPECT_EQ(m_form->SeriesAxis(6)->max(), 655360.125);
}

TEST_F(ScopeWindowOffline, ChartConfigRoundTripThroughTheWindow)
{
    FdbSeriesConfig o = m_form->SeriesOptions(6);
    // Series 6 is hidden with limits -5..25. After the save, its options are overwritten with
    // series 0's, so only the loaded file can bring them back.
    o.active = false;
    o.minimum = -5;
    o.maximum = 25;
    m_form->ApplySeriesOptions(6, o);
    const QString path = m_dir.filePath(QStringLiteral("c.fdbcfg"));
    m_ui.fileAnswers.enqueue(path);
    m_form->SaveChartConfig1Click();
    m_form->BitBtn2Click();
    m_form->ApplySeriesOptions(6, m_form->SeriesOptions(0));
    m_ui.fileAnswers.enqueue(path);
    m_form->LoadChartConfig1Click();
    EXPECT_FALSE(m_form->Series(6)->isVisible());
    EXPECT_EQ(m_form->SeriesAxis(6)->min(), -5);
    EXPECT_EQ(m_form->SeriesAxis(6)->max(), 25);

    // A file whose header is no configuration header gives the message below.
    QFile bad(m_dir.filePath(QStringLiteral("bad.fdbcfg")));
    bad.open(QIODevice::WriteOnly);
    bad.write("NOT A CONFIG\n");
    bad.close();
    m_ui.fileAnswers.enqueue(bad.fileName());
    m_form->LoadChartConfig1Click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Not Recognized Configuration File!"));
}

} // namespace
