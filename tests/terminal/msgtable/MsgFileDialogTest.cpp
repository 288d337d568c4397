// The message table's file dialogs as the program shows them (the real file
// dialog of the UI service): a name typed without its extension is the file
// with the extension, both for the question before replacing a file and for
// a file that is opened.
#include "terminal/msgtable/Editmsg1.h"

#include "platform/QtUiService.h"
#include "platform/TextFile.h"
#include "terminal/msgtable/MsgFile.h"
#include "terminal/msgtable/MsgGrid.h"
#include "terminal/msgtable/MsgTable.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A user at the boxes: each step waits for its kind of box to be the active
// modal one and answers it; what the boxes said is kept ("title" of a file
// dialog, "title: text" of a message box).
class BoxUser : public QObject {
public:
    QStringList seen;

    BoxUser()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &BoxUser::Look);
        m_timer.start();
    }
    // In the file dialog: goes to the folder, types the name and presses Enter.
    void TypeFileName(const QString& folder, const QString& name)
    {
        m_steps.enqueue([this, folder, name](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            if (!dialog)
                return false;
            seen << dialog->windowTitle();
            dialog->setDirectory(folder);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(edit, nullptr);
            if (!edit)
                return true;
            edit->setFocus();
            QTest::keyClicks(edit, name);
            Later(edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
            return true;
        });
    }
    void CancelFileDialog()
    {
        m_steps.enqueue([this](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            if (dialog)
                Later(dialog, [dialog] { dialog->reject(); });
            return dialog != nullptr;
        });
    }
    void AnswerMessage(QMessageBox::StandardButton answer)
    {
        m_steps.enqueue([=, this](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return false;
            seen << message->windowTitle() + QStringLiteral(": ") + message->text();
            if (QAbstractButton* button = message->button(answer))
                Later(button, [button] { button->click(); });
            return true;
        });
    }
    bool Done() const { return m_steps.isEmpty(); }

private:
    // What a step does to its box runs from the event loop, so that a box it
    // opens finds this user watching. No box is looked at while such an act
    // waits, nor in the pass of the loop an act ran in: a box it closed is
    // gone only once that pass ends.
    template <class Target, class Act> void Later(Target* target, Act act)
    {
        ++m_pending;
        QTimer::singleShot(0, this, [this, to = QPointer<Target>(target), act] {
            --m_pending;
            if (to)
                act();
            ++m_pending;
            QTimer::singleShot(0, this, [this] { --m_pending; });
        });
    }
    void Look()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (m_pending > 0 || !box || !box->isVisible())
            return;
        if (!m_steps.isEmpty() && m_steps.head()(box)) {
            m_steps.dequeue();
            return;
        }
        // A box that no step waits for is noted and cancelled, so the command ends.
        const auto* message = qobject_cast<QMessageBox*>(box);
        seen << QStringLiteral("unexpected ") + box->windowTitle() +
                    (message ? QStringLiteral(": ") + message->text() : QString());
        if (auto* dialog = qobject_cast<QDialog*>(box))
            Later(dialog, [dialog] { dialog->reject(); });
    }

    QTimer m_timer;
    QQueue<std::function<bool(QWidget*)>> m_steps;
    int m_pending = 0;
};

class MsgFileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUi(&m_ui);
        ResetMsgTable();
        MsgEdit = new TMsgEdit;
        MsgEdit->show();
    }
    void TearDown() override
    {
        delete MsgEdit;
        MsgEdit = nullptr;
        ResetMsgTable();
        SetUi(nullptr);
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // A table with text in message 3 saved as savedAs, emptied, then opened by
    // typing the name typed into "Open Messages File": no other box, and the
    // text is back.
    void OpenTypedName(const char* savedAs, const char* typed, const char* text)
    {
        SetMsgText(0, 3, text, std::strlen(text));
        ASSERT_TRUE(SaveMsgFile(Path(savedAs)));
        ResetMsgTable();
        MsgEdit->Grid->FillFromMsgText();
        m_user.TypeFileName(m_dir.path(), QString::fromLatin1(typed));
        MsgEdit->BitBtn2->click();
        EXPECT_TRUE(m_user.Done());
        EXPECT_EQ(m_user.seen.join(u'|').toStdString(), "Open Messages File") << "no box that the file is not found";
        EXPECT_EQ(Cell(0, 3), QString::fromLatin1(text));
    }
    static QString Cell(int language, int message) { return MsgEdit->Grid->Cell(language + 1, message); }

    QtUiService m_ui;
    QTemporaryDir m_dir;
    BoxUser m_user;
};

TEST_F(MsgFileDialogs, ASaveAsksBeforeReplacingTheFileWithTheExtension)
{
    ASSERT_TRUE(WriteFileAtomically(Path("board.msg"), "kept"));
    MsgEdit->Grid->SetCell(1, 0, QStringLiteral("written"));
    const QString question = QStringLiteral("Save Messages File: board.msg already exists.\nDo you want to replace it?");

    m_user.TypeFileName(m_dir.path(), QStringLiteral("board"));
    m_user.AnswerMessage(QMessageBox::No);
    m_user.CancelFileDialog();
    MsgEdit->BitBtn4->click();
    EXPECT_TRUE(m_user.Done());
    EXPECT_EQ(m_user.seen.join(u'|').toStdString(), "Save Messages File|" + question.toStdString());
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(Path("board.msg"), bytes));
    EXPECT_EQ(bytes, "kept") << "No keeps the file";

    m_user.seen.clear();
    m_user.TypeFileName(m_dir.path(), QStringLiteral("board"));
    m_user.AnswerMessage(QMessageBox::Yes);
    MsgEdit->BitBtn4->click();
    EXPECT_TRUE(m_user.Done());
    EXPECT_EQ(m_user.seen.join(u'|').toStdString(), "Save Messages File|" + question.toStdString());
    ASSERT_TRUE(ReadFileBytes(Path("board.msg"), bytes));
    EXPECT_TRUE(bytes.startsWith("Msg 0000: L0: written\r\n"));
    EXPECT_FALSE(QFileInfo::exists(Path("board"))) << "the file is the one the question named";
}

TEST_F(MsgFileDialogs, AnOpenFindsTheFileWithTheExtension)
{
    OpenTypedName("load.msg", "load", "loaded");
}

// Names on this system have a case: the file that a name typed without its
// extension means is found with its extension in any case, as the open
// dialog of the program's home system finds it; with two of them, neither is
// taken for the other.
TEST_F(MsgFileDialogs, AnOpenFindsTheFileWhoseNameDiffersOnlyInCase)
{
    OpenTypedName("Load.MSG", "load", "upper");

    ASSERT_TRUE(SaveMsgFile(Path("LOAD.msg")));
    m_user.seen.clear();
    m_user.TypeFileName(m_dir.path(), QStringLiteral("load"));
    m_user.AnswerMessage(QMessageBox::Ok);
    m_user.CancelFileDialog();
    MsgEdit->BitBtn2->click();
    EXPECT_TRUE(m_user.Done());
    ASSERT_EQ(m_user.seen.size(), 2) << m_user.seen.join(u'|').toStdString();
    EXPECT_TRUE(m_user.seen[1].contains(QStringLiteral("load.msg\nFile not found"))) << m_user.seen[1].toStdString();
}

} // namespace
