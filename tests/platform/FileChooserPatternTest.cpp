// A name holding '*' or '?' typed into the real file chooser of the UI
// service is a pattern, not a file name: the list shows the files of the
// pattern's folder that match it and nothing is saved or opened under it; a
// name typed next is taken in the pattern's folder. A pattern whose folder
// is not there is told in a box.
#include "platform/QtUiService.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// The names the chooser's list shows, sorted.
QStringList ListedNames(QFileDialog* chooser)
{
    auto* view = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
    QStringList names;
    if (!view)
        return names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

class FileChooserPattern : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
        for (const char* name : {"sub/press.mrv", "sub/PUMP.MRV", "sub/notes.txt", "top.mrv"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Runs the chooser, `steps` acting on it once it shows; its answer.
    bool Run(bool save, const std::function<void(QFileDialog*, QLineEdit*)>& steps, QString& path)
    {
        bool ran = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (ran || !chooser || !chooser->isVisible())
                return;
            ran = true;
            look.stop();
            steps(chooser, chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")));
        });
        look.start();
        QtUiService ui;
        FileDialogRequest request;
        request.title = save ? QStringLiteral("Save As") : QStringLiteral("Open");
        request.filter = QStringLiteral("MORVAN Files (*.mrv)|*.mrv;*.MRV|All Files|*");
        request.defaultExt = QStringLiteral("MRV");
        request.initialDir = folder.path();
        request.confirmOverwrite = true;
        const bool chosen = save ? ui.SaveFileName(request, path) : ui.OpenFileName(request, path);
        EXPECT_TRUE(ran) << "the chooser never showed";
        return chosen;
    }
    // Types a name into the chooser's name field and presses Enter.
    static void Type(QLineEdit* name, const QString& text)
    {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
    }

    QTemporaryDir folder;
};

TEST_F(FileChooserPattern, APatternFiltersTheListAndTheNextNameIsSavedInItsFolder)
{
    const struct {
        const char* typed;
        QStringList listed; // in the folder sub
    } cases[] = {
        {"sub/*", {"PUMP.MRV", "notes.txt", "press.mrv"}},
        {"sub/p*.mrv", {"PUMP.MRV", "press.mrv"}}, // in any case, as the names of the system the files come from
        {"sub/?r*", {"press.mrv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList listed;
        QString path;
        const bool saved = Run(true, [&](QFileDialog* chooser, QLineEdit* name) {
            Type(name, QString::fromLatin1(c.typed));
            EXPECT_TRUE(chooser->isVisible()) << "a pattern saves nothing";
            EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames(chooser) == c.listed; }, 10000))
                << ListedNames(chooser).join(u' ').toStdString();
            Type(name, QStringLiteral("valve"));
        }, path);
        EXPECT_TRUE(saved);
        EXPECT_EQ(path.toStdString(), QDir(folder.path()).filePath(QStringLiteral("sub/valve.MRV")).toStdString());
    }
    for (const QString& name : QDir(folder.filePath(QStringLiteral("sub"))).entryList(QDir::Files))
        EXPECT_FALSE(name.contains(u'*') || name.contains(u'?')) << name.toStdString();
}

TEST_F(FileChooserPattern, APatternInTheOpenChooserFiltersTooAndAMissingFolderIsTold)
{
    QStringList told; // every box the chooser showed, answered with OK
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        told << box->text();
        box->accept();
    });
    answer.start();
    QString path;
    const bool opened = Run(false, [&](QFileDialog* chooser, QLineEdit* name) {
        Type(name, QStringLiteral("sub/*.txt"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames(chooser) == QStringList{"notes.txt"}; }, 10000))
            << ListedNames(chooser).join(u' ').toStdString();
        EXPECT_TRUE(told.isEmpty()) << told.join(u' ').toStdString();
        told.clear();
        Type(name, QStringLiteral("nowhere/*"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10000));
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_EQ(chooser->directory().dirName(), QStringLiteral("sub")) << "the chooser stays where it was";
        Type(name, QStringLiteral("notes.txt"));
    }, path);
    EXPECT_TRUE(opened);
    EXPECT_EQ(path.toStdString(), QDir(folder.path()).filePath(QStringLiteral("sub/notes.txt")).toStdString());
    EXPECT_EQ(told.join(u'|').toStdString(),
              "nowhere/\nFolder not found.\nPlease verify the correct folder name was given.");
}

} // namespace
