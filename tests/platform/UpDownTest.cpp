// The up-down control from the keyboard: Up and Down in its buddy step the
// position by the increment within the range, from a number typed and not yet
// taken, and Tab passes over the arrow buttons from edit to edit.
#include "platform/UpDown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr int kLimitMs = 20000;

// Two edits, each with its up-down beside it, as the dialogs lay them out.
class UpDownForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* row = new QHBoxLayout(&form);
        for (int i = 0; i < 2; ++i) {
            edits[i] = new QLineEdit(&form);
            upDowns[i] = new UpDown(&form);
            upDowns[i]->SetRange(5, 30);
            upDowns[i]->SetIncrement(5);
            upDowns[i]->SetAssociate(edits[i]);
            upDowns[i]->SetPosition(10);
            row->addWidget(edits[i]);
            row->addWidget(upDowns[i]);
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, kLimitMs));
        edits[0]->setFocus();
    }
    QWidget form;
    QLineEdit* edits[2] = {};
    UpDown* upDowns[2] = {};
};

TEST_F(UpDownForm, UpAndDownKeysStepWithinTheRange)
{
    struct Case {
        Qt::Key key;
        int presses;
        const char* shown;
    };
    const Case cases[] = {
        {Qt::Key_Up, 1, "15"}, {Qt::Key_Up, 4, "30"}, {Qt::Key_Down, 1, "25"}, {Qt::Key_Down, 9, "5"},
    };
    QSignalSpy changed(upDowns[0], &UpDown::Changed);
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(edits[0], c.key);
        EXPECT_EQ(edits[0]->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(upDowns[0]->Position(), edits[0]->text().toInt());
    }
    EXPECT_EQ(changed.count(), 1 + 3 + 1 + 4); // no signal where the range stops the step
    EXPECT_EQ(edits[1]->text(), QStringLiteral("10")) << "the other up-down did not move";

    // A number typed and not yet taken is where the step starts; one the
    // range cannot hold is not.
    edits[0]->clear();
    QTest::keyClicks(edits[0], QStringLiteral("20"));
    QTest::keyClick(edits[0], Qt::Key_Up);
    EXPECT_EQ(upDowns[0]->Position(), 25);
    edits[0]->clear();
    QTest::keyClicks(edits[0], QStringLiteral("99"));
    QTest::keyClick(edits[0], Qt::Key_Down);
    EXPECT_EQ(upDowns[0]->Position(), 20);

    upDowns[0]->setEnabled(false);
    QTest::keyClick(edits[0], Qt::Key_Up);
    EXPECT_EQ(upDowns[0]->Position(), 20) << "a disabled up-down does not step";
}

TEST_F(UpDownForm, TabGoesFromEditToEdit)
{
    for (QToolButton* arrow : form.findChildren<QToolButton*>())
        EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(edits[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edits[1]);
    QTest::keyClick(edits[1], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), edits[0]);
}

} // namespace
