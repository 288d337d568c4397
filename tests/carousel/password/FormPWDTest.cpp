// The shared password prompt, offscreen.
#include "carousel/password/FormPWD1.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Each test gets its own TFormPWD, so nothing typed or set on one prompt carries into the next
// test; AnswerPrompt.h scripts the shared FormPWD instead.
class PromptTest : public ::testing::Test {
protected:
    // Runs the prompt; while it is up, act runs once.
    int Run(const std::function<void()>& act)
    {
        // A zero-delay timer fires only once exec() below is running its event loop, so act runs
        // while the modal prompt is up. Called directly, act would run before the prompt is shown.
        // With m_prompt as the context object, the call is dropped if the prompt is destroyed
        // first.
        QTimer::singleShot(0, &m_prompt, act);
        // exec() blocks until the prompt is accepted or rejected and returns QDialog::Accepted or
        // QDialog::Rejected, which the tests compare.
        return m_prompt.exec();
    }
    TFormPWD m_prompt;
};

// Checks the state the prompt has before any Ask call: its default title and label, a masked edit,
// a fixed size and an OK button.
TEST_F(PromptTest, DesignTextsAndAMaskedEditOfTenCharacters)
{
    EXPECT_EQ(m_prompt.windowTitle(), QStringLiteral("Insert Password"));
    EXPECT_EQ(m_prompt.Label1->text(), QStringLiteral("Insert a number from 0 to 4294967295"));
    EXPECT_EQ(m_prompt.EditPWD->echoMode(), QLineEdit::Password);
    EXPECT_EQ(m_prompt.EditPWD->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m_prompt.EditPWD),
              int('*'));
    EXPECT_EQ(m_prompt.minimumSize(), m_prompt.maximumSize()); // not resizable
    EXPECT_EQ(m_prompt.BitBtn1->text(), QStringLiteral("Ok"));
    // Other code can find the edit by its object name "EditPWD".
    EXPECT_EQ(m_prompt.findChild<QLineEdit*>(QStringLiteral("EditPWD")), m_prompt.EditPWD);
}

// Of the eleven digits typed, the edit keeps ten. Ask returns true on OK, writes the edit's text
// to its third argument, and sets the title and label from its first two.
TEST_F(PromptTest, EleventhCharacterIsRefusedAndOkHandsTheTextBack)
{
    QString text;
    QTimer::singleShot(0, &m_prompt, [this] {
        QTest::keyClicks(m_prompt.EditPWD, QStringLiteral("12345678901"));
        m_prompt.BitBtn1->click();
    });
    ASSERT_TRUE(m_prompt.Ask(QStringLiteral("Insert Old Password"), QStringLiteral("Number:"), text));
    EXPECT_EQ(text, QStringLiteral("1234567890"));
    EXPECT_EQ(m_prompt.windowTitle(), QStringLiteral("Insert Old Password"));
    EXPECT_EQ(m_prompt.Label1->text(), QStringLiteral("Number:"));
}

// Two showings of one prompt: the first leaves "99" in the edit and rejects, yet the second must
// start empty.
TEST_F(PromptTest, EditIsEmptyAtEveryShowAndEnterIsOk)
{
    EXPECT_EQ(Run([this] {
                  QTest::keyClicks(m_prompt.EditPWD, QStringLiteral("99"));
                  m_prompt.reject(); // closed without OK: the text is left unread
              }),
              QDialog::Rejected);
    EXPECT_EQ(Run([this] {
                  EXPECT_TRUE(m_prompt.EditPWD->text().isEmpty());
                  // Focus is checked only when the prompt is the active window, because an
                  // offscreen platform may not activate it.
                  EXPECT_TRUE(m_prompt.EditPWD->hasFocus() || !m_prompt.isActiveWindow());
                  // Return in the edit accepts the prompt as OK would.
                  QTest::keyClick(m_prompt.EditPWD, Qt::Key_Return);
              }),
              QDialog::Accepted);
    EXPECT_TRUE(m_prompt.EditPWD->text().isEmpty());
}

// close() is not OK: Ask returns false and leaves its out parameter as it was.
TEST_F(PromptTest, CloseBoxIsNotOk)
{
    QString text = QStringLiteral("unchanged");
    QTimer::singleShot(0, &m_prompt, [this] {
        QTest::keyClicks(m_prompt.EditPWD, QStringLiteral("42"));
        m_prompt.close();
    });
    EXPECT_FALSE(m_prompt.Ask(QStringLiteral("Insert Password"), QString(), text));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
}

} // namespace
