#include "app/ExceptionGuard.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

namespace {

// An exception thrown by an event handler is shown with its own text, then the
// user is asked whether to close the program; the program goes on either way
// unless the answer is Yes.
TEST(ExceptionGuard, HandlerExceptionIsShownThenAsked)
{
    ScriptedUi ui;
    auto* app = dynamic_cast<MorvanApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("disk on fire"); });
    ui.messageAnswers.enqueue(MsgResult::No);
    // A click delivered through the application's notify, as the message loop would.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    button.resize(40, 20);
    app->notify(&button, &press);
    app->notify(&button, &release);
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
