// A progress window that hides while it holds the keyboard gives it back to
// the window it was shown over, so that window's shortcuts work again at once,
// also where no window manager would move the keyboard.
#include "platform/BoxOwner.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTest>

namespace {

constexpr int kLimitMs = 20000;

TEST(HandBackActivation, AHiddenProgressWindowGivesTheKeyboardBackToItsOwner)
{
    QMainWindow owner;
    int pressed = 0;
    auto* action = new QAction(&owner);
    action->setShortcut(QKeySequence(Qt::Key_F6));
    QObject::connect(action, &QAction::triggered, [&] { ++pressed; });
    owner.addAction(action);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, kLimitMs));

    struct Progress : QWidget {
        using QWidget::QWidget;
        void hideEvent(QHideEvent* event) override
        {
            HandBackActivation(this);
            QWidget::hideEvent(event);
        }
    } progress(&owner, Qt::Window);
    progress.show();
    progress.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &progress; }, kLimitMs));
    progress.hide();

    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }, kLimitMs));
    QTest::keyClick(&owner, Qt::Key_F6);
    EXPECT_EQ(pressed, 1) << "the owner's shortcut works again";
}

TEST(HandBackActivation, AWindowWithoutTheKeyboardLeavesItWhereItIs)
{
    QMainWindow owner, other;
    QWidget progress(&owner, Qt::Window);
    owner.show();
    progress.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, kLimitMs));
    HandBackActivation(&progress);
    progress.hide();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace
