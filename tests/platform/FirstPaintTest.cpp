// A window shown and waited for until it has been painted: the wait ends at
// its first paint, or at the time-out on the clock where no paint comes.
#include "platform/FirstPaint.h"

#include "platform/Clock.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FirstPaintTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&m_clock); }
    void TearDown() override { SetClock(nullptr); }
    FakeClock m_clock{1};
};

TEST_F(FirstPaintTest, TheWaitEndsAtTheWindowsFirstPaint)
{
    QWidget window;
    window.resize(200, 100);
    PaintCounter counter;
    window.installEventFilter(&counter);
    const uint32_t before = m_clock.TickMs();
    ShowUntilPainted(&window, 1000);
    EXPECT_TRUE(window.isVisible());
    EXPECT_GE(counter.paints, 1);
    EXPECT_LT(m_clock.TickMs() - before, 1000u);
}

TEST_F(FirstPaintTest, AWindowNeverPaintedEndsTheWaitAtTheTimeOut)
{
    QWidget window;
    window.resize(200, 100);
    window.setUpdatesEnabled(false); // never painted
    PaintCounter counter;
    window.installEventFilter(&counter);
    const uint32_t before = m_clock.TickMs();
    ShowUntilPainted(&window, 1000);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(counter.paints, 0);
    EXPECT_GE(m_clock.TickMs() - before, 1000u);
}

} // namespace
