// The real file chooser of the UI service shows its texts whole: it opens as
// wide as its title needs, each column of its list (size, type, date) as wide
// as its texts for the files of the folder, and the question before a file
// is replaced is as wide as its title, the chooser's, needs; a folder it
// reads while it is shown, with longer texts, widens it so that its list
// still shows them whole.
#include "platform/QtUiService.h"
#include "platform/WindowFit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool WriteBytes(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
}

TEST(FileChooser, OpensWithItsTitleItsColumnsAndItsQuestionWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("placement.txt")), 65587));
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("board.msg")), 1234567));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("older messages")));

    const QString title = QStringLiteral("Save Messages File");
    QStringList problems;
    int widthAtShow = 0;
    int titleWidth = 0;
    QString question;
    bool looked = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (looked || !chooser || !chooser->isVisible())
            return;
        looked = true;
        widthAtShow = chooser->width();
        auto* view = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QHeaderView* header = view->header();
        int opened[4];
        for (int column = 0; column < 4; ++column)
            opened[column] = header->sectionSize(column);
        const QAbstractItemModel* model = view->model();
        const bool listed = WaitFor([&] {
            return model->rowCount(view->rootIndex()) == 3 &&
                   !model->index(2, 3, view->rootIndex()).data().toString().isEmpty();
        });
        EXPECT_TRUE(listed) << "the list never showed the folder";
        // Each text with the room its cell leaves around it, in the columns
        // as wide as the chooser opened them.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            for (int column = 1; column < 4; ++column) {
                const QString text = model->index(row, column, view->rootIndex()).data().toString();
                if (view->fontMetrics().horizontalAdvance(text) + margin > opened[column])
                    problems << QStringLiteral("\"%1\" cut in %2 px").arg(text).arg(opened[column]);
            }
        if (header->length() > view->viewport()->width())
            problems << QStringLiteral("columns %1 px in a list %2 px wide").arg(header->length()).arg(view->viewport()->width());
        // The question before the file is replaced.
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            question = box->windowTitle() + QStringLiteral(": ") + box->text();
            titleWidth = box->width();
            box->button(QMessageBox::No)->click();
        });
        answer.start();
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("board"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(WaitFor([&] { return !question.isEmpty(); }));
        chooser->reject();
    });
    look.start();

    QtUiService ui;
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("All Files|*");
    request.defaultExt = QStringLiteral("msg");
    request.initialDir = folder.path();
    request.confirmOverwrite = true;
    QString path;
    EXPECT_FALSE(ui.SaveFileName(request, path)) << "No keeps the file; the chooser was then cancelled";
    ASSERT_TRUE(looked);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
    EXPECT_GE(widthAtShow, WholeTitleWidth(title));
    EXPECT_EQ(question, title + QStringLiteral(": board.msg already exists.\nDo you want to replace it?"));
    EXPECT_GE(titleWidth, WholeTitleWidth(title));
}

// Opened in a folder that holds only a subfolder, the chooser is as wide as
// that list needs; the subfolder's files, whose size and type texts are
// longer, widen its columns once it has read them, and the chooser with them:
// it kept its width, and its list cut the columns at its right edge.
TEST(FileChooser, GrowsWithTheColumnsOfAFolderItReadsWhileShown)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString inner = folder.filePath(QStringLiteral("older messages"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("older messages")));
    ASSERT_TRUE(WriteBytes(QDir(inner).filePath(QStringLiteral("board.msg")), 1234567));
    ASSERT_TRUE(WriteBytes(QDir(inner).filePath(QStringLiteral("placement notes.txt")), 65587));
    // As a user first sees it: not with the widths of its columns that an
    // earlier chooser left in the toolkit's settings.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));

    QString problem = QStringLiteral("never shown");
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser || !chooser->isVisible())
            return;
        look.stop();
        auto* view = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* model = view->model();
        // The outer folder listed first, then the inner one.
        WaitFor([&] { return model->rowCount(view->rootIndex()) == 1; });
        const int before = chooser->width();
        chooser->setDirectory(inner);
        const bool listed = WaitFor([&] {
            return model->rowCount(view->rootIndex()) == 2 &&
                   !model->index(1, 1, view->rootIndex()).data().toString().isEmpty() &&
                   view->header()->length() > 0;
        });
        // Until its columns fit, as long as the chooser may take to grow.
        WaitFor([&] { return view->header()->length() <= view->viewport()->width(); });
        problem.clear();
        if (!listed)
            problem = QStringLiteral("the list never showed the inner folder");
        else if (view->header()->length() > view->viewport()->width())
            problem = QStringLiteral("columns %1 px in a list %2 px wide (chooser %3 px, %4 px before)")
                          .arg(view->header()->length())
                          .arg(view->viewport()->width())
                          .arg(chooser->width())
                          .arg(before);
        chooser->reject();
    });
    look.start();

    QtUiService ui;
    FileDialogRequest request;
    request.title = QStringLiteral("Open Messages File");
    request.filter = QStringLiteral("All Files|*");
    request.initialDir = folder.path();
    QString path;
    EXPECT_FALSE(ui.OpenFileName(request, path));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
}

} // namespace
