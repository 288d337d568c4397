/*
 * Tests ShownWindow<Base>, which runs OnShown and OnHidden only for shows and hides the program
 * makes, not for ones the window system sends. It also owns a poll timer that it stops on a hide,
 * and it can put off building the contents given to StartContents until the first show.
 * CountingWindow counts the two actions and records the timer's state inside the hide action.
 * Window-system events are faked by marking them spontaneous and delivering them straight to
 * event(). The AtFirstShow fixture turns on a process-wide switch, so its TearDown must turn it
 * off again for the tests that follow.
 */
#include "platform/ShownWindow.h"

#include <QDialog>
#include <QHideEvent>
#include <QMainWindow>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The event class that Qt lets mark an event as the window system's own (as QtTest does).
class QSpontaneKeyEvent {
public:
    // QEvent's spontaneous setter is private, and Qt names a class of this exact name as a friend
    // of QEvent, so this class can call it from outside Qt.
    static void MarkSpontaneous(QEvent& event) { event.setSpontaneous(); }
};

namespace {

template <class Base>
class CountingWindow : public ShownWindow<Base> {
public:
    int shown = 0;
    int hidden = 0;
    // Starts true, so a test sees false only if OnHidden ran and found the timer already stopped.
    bool timerRanWhenHidden = true;

    QTimer* Poll() { return this->PollTimer(); }
    void Polling(bool on) { this->SetPolling(on); }

protected:
    void OnShown() override { ++shown; }
    void OnHidden() override
    {
        ++hidden;
        // Read inside the hide action, so a test can tell whether the timer stopped before the
        // action ran, not merely by the time hide() returned.
        timerRanWhenHidden = this->PollTimer()->isActive();
    }
};

void DeliverAsWindowSystem(QObject* window, QEvent& event)
{
    QSpontaneKeyEvent::MarkSpontaneous(event);
    // Called through a QObject pointer because QObject declares event() public while widgets
    // override it as protected; the event skips the application's filters and queue.
    window->event(&event);
}

TEST(ShownWindow, TheShowActionRunsWhenTheProgramShowsTheWindowOnly)
{
    CountingWindow<QDialog> w;
    w.show();
    EXPECT_EQ(w.shown, 1);
    // A spontaneous show is what the window system sends when a minimised window is restored, so
    // it must not count as a program show.
    QShowEvent restored;
    DeliverAsWindowSystem(&w, restored);
    EXPECT_EQ(w.shown, 1) << "mapped again after a minimise";
    w.hide();
    w.show();
    EXPECT_EQ(w.shown, 2) << "shown again by the program";
}

struct HideCase {
    const char* name;
    std::function<void(QDialog&)> hide;
};

TEST(ShownWindow, ThePollTimerStopsWhenTheProgramOrTheUserTakesTheWindowAway)
{
    // Each way a dialog can leave the screen; every case runs on a fresh window, so the counts
    // start at zero.
    const HideCase cases[] = {
        {"close", [](QDialog& w) { w.close(); }},
        {"reject (Esc)", [](QDialog& w) { w.reject(); }},
        {"accept", [](QDialog& w) { w.accept(); }},
        {"done", [](QDialog& w) { w.done(3); }},
        {"hide", [](QDialog& w) { w.hide(); }},
    };
    for (const HideCase& c : cases) {
        CountingWindow<QDialog> w;
        // A minute-long interval keeps the timer from firing during the test; only its active
        // state is checked.
        w.Poll()->setInterval(60000);
        w.show();
        w.Polling(true);
        ASSERT_TRUE(w.Poll()->isActive()) << c.name;
        c.hide(w);
        EXPECT_FALSE(w.Poll()->isActive()) << c.name;
        EXPECT_EQ(w.hidden, 1) << c.name;
        EXPECT_FALSE(w.timerRanWhenHidden) << c.name << ": stopped before the hide action";
    }
}

TEST(ShownWindow, AMinimiseKeepsThePollTimerRunning)
{
    CountingWindow<QDialog> w;
    w.Poll()->setInterval(60000);
    w.show();
    w.Polling(true);
    // A spontaneous hide stands for a minimise: the window is still open, so neither the timer nor
    // the hide action is touched.
    QHideEvent minimised;
    DeliverAsWindowSystem(&w, minimised);
    EXPECT_TRUE(w.Poll()->isActive());
    EXPECT_EQ(w.hidden, 0);
}

TEST(ShownWindow, TheOnLineBoxStartsAndStopsPolling)
{
    CountingWindow<QDialog> w;
    w.Poll()->setInterval(60000);
    w.show();
    w.Polling(true);
    EXPECT_TRUE(w.Poll()->isActive());
    w.Polling(false);
    EXPECT_FALSE(w.Poll()->isActive());
    // Because the window is the timer's parent, Qt deletes the timer with the window.
    EXPECT_EQ(w.Poll()->parent(), &w) << "the window owns its timer";
}

TEST(ShownWindow, PlainWidgetsAndMainWindowsTakeTheSameShowAction)
{
    CountingWindow<QWidget> widget;
    widget.show();
    widget.close();
    EXPECT_EQ(widget.shown, 1);
    EXPECT_EQ(widget.hidden, 1);
    CountingWindow<QMainWindow> main;
    main.show();
    main.hide();
    EXPECT_EQ(main.shown, 1);
    EXPECT_EQ(main.hidden, 1);
}

// A window that hands its pages to StartContents and notes what was built
// when it was first shown.
class PagedWindow : public ShownWindow<QDialog> {
public:
    // outside: a count of the builds that outlives the window.
    explicit PagedWindow(int* outside = nullptr)
    {
        // The pointer is captured by value, so the count it points at survives the window being
        // destroyed before any build.
        StartContents([this, outside] {
            ++builds;
            if (outside)
                ++*outside;
            // Until this runs the window has no widget child, which the findChild checks in the
            // tests rely on.
            page = new QWidget(this);
        });
    }
    int builds = 0;
    QWidget* page = nullptr;
    bool builtWhenShown = false;

protected:
    // Runs at the program show; a non-null page proves the contents were built before it.
    void OnShown() override { builtWhenShown = page != nullptr; }
};

// Turns building at the first show on for one test.
class AtFirstShow : public ::testing::Test {
protected:
    void SetUp() override { SetContentsBuiltAtFirstShow(true); }
    // Set back so tests outside this fixture see the default, building in the constructor.
    void TearDown() override { SetContentsBuiltAtFirstShow(false); }
};

TEST(ShownWindow, ContentsAreBuiltInTheConstructorUnlessTheProgramAsksOtherwise)
{
    PagedWindow w;
    EXPECT_EQ(w.builds, 1);
    EXPECT_NE(w.page, nullptr);
    w.show();
    EXPECT_EQ(w.builds, 1);
}

TEST_F(AtFirstShow, ContentsAreBuiltOnceBeforeTheFirstShowAction)
{
    PagedWindow w;
    EXPECT_EQ(w.builds, 0);
    // No child widget yet shows that the build was really deferred, not just left uncounted.
    EXPECT_EQ(w.findChild<QWidget*>(), nullptr);
    w.show();
    EXPECT_EQ(w.builds, 1);
    EXPECT_TRUE(w.builtWhenShown);
    EXPECT_TRUE(w.page->isVisible()) << "built before the window went on the screen";
    w.hide();
    w.show();
    // A second program show does not build again.
    EXPECT_EQ(w.builds, 1);
}

TEST_F(AtFirstShow, AModalShowingBuildsTheContentsToo)
{
    PagedWindow w;
    // The accept is queued for the event loop that exec starts, so exec returns only after the
    // dialog has been shown.
    QTimer::singleShot(0, &w, &QDialog::accept);
    w.exec();
    EXPECT_EQ(w.builds, 1);
    EXPECT_TRUE(w.builtWhenShown);
}

TEST_F(AtFirstShow, AWindowNeverShownIsDestroyedWithoutItsContents)
{
    int built = 0;
    auto w = std::make_unique<PagedWindow>(&built);
    w->hide();
    EXPECT_EQ(built, 0) << "hiding a window never shown builds nothing";
    EXPECT_EQ(w->findChild<QWidget*>(), nullptr);
    w.reset();
    EXPECT_EQ(built, 0) << "nor does destroying it";
}

TEST_F(AtFirstShow, ContentsAskedForWhileTheyAreBuiltAreBuiltOnce)
{
    WindowContents contents;
    int builds = 0;
    contents.Start([&] {
        ++builds;
        // A nested Ensure from inside the build must return without starting a second build.
        contents.Ensure();
    });
    // With the switch on, Start only stores the build; the first Ensure runs it.
    EXPECT_FALSE(contents.Built());
    contents.Ensure();
    contents.Ensure();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(contents.Built());
}

} // namespace
