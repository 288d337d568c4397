#include "app/ExceptionGuard.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QTimer>
#include <stdexcept>

namespace {

// An object whose event handler fails, as a window's handler might.
class FailingHandler : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("disk on fire");
        return QObject::event(e);
    }
};

// An exception thrown by an event handler is shown with its own text, then the
// user is asked whether to close the program; the program goes on either way
// unless the answer is Yes.
TEST(ExceptionGuard, HandlerExceptionIsShownThenAsked)
{
    ScriptedUi ui;
    auto* app = dynamic_cast<MorvanApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    FailingHandler handler;
    ui.messageAnswers.enqueue(MsgResult::No);
    QEvent event(QEvent::User);
    EXPECT_FALSE(app->notify(&handler, &event));
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[0].kind, QStringLiteral("exception"));
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("disk on fire"));
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("Internal Error detected!\r\nClose MORVAN for KXR?"));
    EXPECT_EQ(ui.shown[1].caption, QStringLiteral("System Error"));
    EXPECT_EQ(ui.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ui.shown[1].icon, MsgIcon::Warning);
}

TEST(ExceptionGuard, YesEndsTheMessageLoop)
{
    ScriptedUi ui;
    ui.messageAnswers.enqueue(MsgResult::Yes);
    QTimer::singleShot(0, [] { EXPECT_TRUE(ReportEscapedException(QStringLiteral("boom"))); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); }); // only if Yes did not end it
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

} // namespace
