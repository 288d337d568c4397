// Every window as a new user meets it: toolbar pictures, label shortcuts, texts
// that fit their columns, and where the windows open.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "app/Setup1.h"
#include "ide/array/Cam_handle1.h"
#include "ide/wizard/Form_Wizard1.h"
#include "ide/IdeGlobals.h"
#include "ide/main/Main.h"
#include "ide/pickers/Obj_Idx.h"
#include "ide/pickers/ResourcePicks.h"
#include "platform/MemoFindDialog.h"
#include "platform/ScreenCentre.h"
#include "platform/ToolIcons.h"
#include "terminal/history/BoardHistory.h"
#include "terminal/history/Brdeventhistory1.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "terminal/listing/Unit2.h"
#include "terminal/watch/WatchList.h"
#include "tests/app/WindowsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Follows Qt's mnemonic rule. A doubled ampersand is a literal "&", and only a single "&" followed
// by a letter or digit marks a shortcut. So "&Find" has one, while "Save && Exit", a trailing "&"
// and "& 1" do not.
bool HasShortcut(QString text)
{
    // Removing the doubled pairs first keeps "A&&B" from being read as a shortcut on B. After the
    // removal it is just "AB".
    text.remove(QStringLiteral("&&"));
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // The bounds check makes a lone "&" at the end count as no shortcut, so indexing past the
    // string cannot happen.
    return at >= 0 && at + 1 < text.size() && text[at + 1].isLetterOrNumber();
}

// In Qt, a label's Alt+letter moves focus to its buddy. A shortcut label without a buddy therefore
// gives the user a key that does nothing.
TEST_F(Windows, EveryLabelWithAShortcutHasItsBuddy)
{
    int labels = 0;
    // allWidgets covers the widgets of every window the fixture created, shown or hidden, so
    // closed dialogs are checked too.
    for (QWidget* w : QApplication::allWidgets()) {
        const auto* label = qobject_cast<QLabel*>(w);
        if (!label || !HasShortcut(label->text()))
            continue;
        ++labels;
        // The message names the label's text and its top-level window, so the failing dialog can
        // be found.
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " in "
                                           << label->window()->objectName().toStdString();
    }
    // The lower bound keeps the test from passing with nothing checked if no label had a shortcut
    // at all.
    EXPECT_GE(labels, 2) << "the find and replace dialogs' labels";
}

// Whether the picture fills most of the icon size in its longer direction (a small picture in a large
// button is what the terminal's panel buttons had).
bool FillsItsSize(const QIcon& icon, QSize size)
{
    // QIcon::pixmap may return a smaller pixmap than asked for, never a larger one. A picture
    // drawn small therefore fails here too.
    const QImage image = icon.pixmap(size).toImage();
    // This starts as a null QRect, and uniting a null rect with another gives the other. The first
    // opaque pixel therefore sets the box, and each later one widens it.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                drawn |= QRect(x, y, 1, 1);
    // This is an integer form of "at least 80 %". For 32x32 the longer side of the drawn box must
    // be at least 26 pixels (260 >= 256, while 25 gives 250). A fully transparent picture leaves
    // the box empty and fails.
    return std::max(drawn.width(), drawn.height()) * 10 >= std::min(size.width(), size.height()) * 8;
}

// Checks the ToolBar1 of the main window, the terminal and the listing window. Every button must
// show a picture that fills the bar's icon size, with the bar's icon size and caption style.
TEST_F(Windows, ToolbarsShowPicturesOfOneSizeAndOneCaptionPlace)
{
    for (QWidget* window : std::initializer_list<QWidget*>{Form1, Terminal, Form2}) {
        const auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        ASSERT_NE(bar, nullptr) << window->objectName().toStdString();
        QSize buttonSize;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const std::string name = window->objectName().toStdString() + "." + action->objectName().toStdString();
            EXPECT_TRUE(FillsItsSize(action->icon(), bar->iconSize())) << name;
            // widgetForAction returns the button the bar made for the action. That button's own
            // settings, not the bar's, are what the user sees.
            const auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->iconSize(), bar->iconSize()) << name;
            EXPECT_EQ(button->toolButtonStyle(), bar->toolButtonStyle()) << name;
            // Only the terminal's buttons must all be equal in size. The first non-separator
            // button sets the size the others are compared with.
            if (window == Terminal) {
                if (buttonSize.isEmpty())
                    buttonSize = button->size();
                EXPECT_EQ(button->size(), buttonSize) << name;
            }
        }
    }
    // These fix the terminal's bar at 32x32 pictures with captions under them. Through the
    // per-button checks above, every terminal button follows.
    EXPECT_EQ(Terminal->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->iconSize(), QSize(32, 32));
    EXPECT_EQ(Terminal->findChild<QToolBar*>(QStringLiteral("ToolBar1"))->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// The share of a picture's drawn pixels that are clearly coloured (a pale grey
// outline has next to none).
double ColouredShare(const QImage& image)
{
    // Only pixels at least half opaque count as drawn, so anti-aliased edges do not weigh in.
    int drawn = 0, coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() < 128)
                continue;
            ++drawn;
            // QColor gives saturation and value in 0..255. A pixel is coloured at saturation 100
            // or more and value 60 or more, which rules out greys and near-black. The bool adds 1
            // or 0.
            coloured += pixel.hsvSaturation() >= 100 && pixel.value() >= 60;
        }
    // A picture with nothing drawn counts as 0, which also avoids dividing by zero.
    return drawn == 0 ? 0 : double(coloured) / drawn;
}

// The debug controls look enabled when they are (coloured pictures, as Step and
// Reset beside them) and disabled when they are not.
TEST_F(Windows, DebugControlsLookEnabledOrDisabledAsTheyAre)
{
    // Each window is paired with the object names of the debug actions on its ToolBar1.
    const std::pair<QWidget*, std::vector<const char*>> bars[] = {
        {Terminal, {"ToolButton1", "ToolButton3", "ToolButton7", "ToolButton2", "ToolButton16"}},
        {Form2, {"DebugStop", "DebugStart", "DebugStep", "DebugContinue"}},
    };
    for (const auto& [window, names] : bars) {
        const auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        ASSERT_NE(bar, nullptr);
        for (const char* name : names) {
            QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            ASSERT_NE(button, nullptr) << name;
            // This is the picture in QIcon's normal mode at the bar's size, as an enabled button
            // shows it.
            const QPixmap normal = action->icon().pixmap(bar->iconSize());
            EXPECT_GE(ColouredShare(normal.toImage()), 0.4) << name << " looks enabled";
            // initFrom copies the button's palette and state into the option. The style then greys
            // the picture as it would for this very button.
            QStyleOptionToolButton option;
            option.initFrom(button);
            const QPixmap disabled = button->style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
            // The style's disabled rendering must leave at most 5 % coloured. A disabled button
            // thus looks clearly different from the 40 % or more above.
            EXPECT_LE(ColouredShare(disabled.toImage()), 0.05) << name << " looks disabled";
        }
    }
}

TEST_F(Windows, EveryOwnToolbarPictureIsDrawn)
{
    // Takes every SVG in the resource folder, so a picture added there is checked without changing
    // this test.
    const QStringList files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
    // The minimum count makes an empty or unloaded resource folder fail instead of checking
    // nothing.
    EXPECT_GE(files.size(), 30);
    for (const QString& file : files) {
        // chopped(4) drops ".svg", so "x.svg" is looked up as "x".
        const QByteArray name = file.chopped(4).toLatin1();
        EXPECT_TRUE(HasOwnToolIcon(name.constData())) << file.toStdString();
        // The pictures are rendered at 32x32, the terminal bar's size, and must fill it as the
        // toolbar test requires.
        EXPECT_TRUE(FillsItsSize(ToolIcon(name.constData()), QSize(32, 32))) << file.toStdString();
    }
}

TEST_F(Windows, WizardColumnsFitTheirTextsAndItsTabsScroll)
{
    // The wizard is shown so that layouts run and the column size hints are real.
    Form_Wizard->show();
    // The grid tabs of PageControl2 live on the Microinstructions page, so that page is made
    // current first.
    Form_Wizard->PageControl1->setCurrentWidget(Form_Wizard->Microinstructions);
    // With scroll buttons and no eliding, tab titles that do not fit are reached by the arrows
    // instead of being shortened.
    EXPECT_TRUE(Form_Wizard->PageControl2->usesScrollButtons());
    EXPECT_EQ(Form_Wizard->PageControl2->elideMode(), Qt::ElideNone);
    for (int grid = 0; grid < kWizardGridCount; ++grid) {
        Form_Wizard->PageControl2->setCurrentIndex(grid);
        // Lets the newly selected grid lay out before its column widths are read.
        QApplication::processEvents();
        QTableWidget* table = Form_Wizard->StringGrids[grid];
        const QAbstractItemView* view = table; // the hint is public there
        // Column 0 must hold its widest text and be at least 180 pixels. Column 1 need only hold
        // its texts.
        EXPECT_GE(table->columnWidth(0), view->sizeHintForColumn(0)) << "grid " << grid + 1;
        EXPECT_GE(table->columnWidth(0), 180) << "grid " << grid + 1;
        EXPECT_GE(table->columnWidth(1), view->sizeHintForColumn(1)) << "grid " << grid + 1;
    }
    Form_Wizard->hide();
}

TEST_F(Windows, ResourcesListShowsWholeNamesAndMarksArrays)
{
    ResourcesChanged = 1;
    Obj_Sel->show();
    QApplication::processEvents();
    QListWidget* list = Obj_Sel->ListResObj;
    // More than 100 names makes sure the list was filled before its width is judged.
    ASSERT_GT(list->count(), 100);
    // A viewport at least as wide as the widest item means no name is cut.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    // Qt::MatchFixedString matches the whole text without regard to case. A missing name yields
    // false, so the italic checks fail along with the count.
    const auto italic = [&](const char* name) {
        const QList<QListWidgetItem*> found = list->findItems(QString::fromLatin1(name), Qt::MatchFixedString);
        EXPECT_EQ(found.size(), 1) << name;
        return !found.isEmpty() && found.first()->font().italic();
    };
    // Array names are in italics and plain names are not.
    EXPECT_TRUE(italic("Analog_In"));
    EXPECT_TRUE(italic("Aux_Counter"));
    EXPECT_FALSE(italic("Time"));
    Obj_Sel->hide();
}

TEST_F(Windows, EventHistoryWritesInAFixedPitchFont)
{
    // What the user sees: every character advances by the same width, so the
    // columns line up, whether or not the font is flagged fixed-pitch.
    const QFontMetrics metrics(BrdEventHistory->Lista->font());
    // The width of '0' is the reference each other character must match.
    const int advance = metrics.horizontalAdvance(QLatin1Char('0'));
    EXPECT_GT(advance, 0);
    for (const char c : {' ', 'i', 'W', 'M', '.', ':', '1', '|', '-'})
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(c)), advance) << c;
    // Eight narrow and eight wide letters must give equal widths, which also catches kerning that
    // single characters would not show.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiiiiiii")), metrics.horizontalAdvance(QStringLiteral("WWWWWWWW")));
}

TEST_F(Windows, IoWatchOpensOverTheTerminalAndTheArrayWindowOverTheMainWindow)
{
    // The parent windows are first placed at a known size in the middle of the work area.
    ShowCentred(Terminal, QSize(500, 400));
    IOWatch->show();
    const QRect area = WorkArea();
    // The I/O watch opens centred over the terminal's frame, kept inside the work area.
    EXPECT_EQ(IOWatch->pos(), CentredInside(IOWatch->size(), Terminal->frameGeometry(), area));
    // This rules out the window simply staying at the work area's corner.
    EXPECT_NE(IOWatch->pos(), area.topLeft());
    IOWatch->close();

    ShowCentred(Form1, QSize(600, 420));
    CAM_Handle->show();
    // The array window is centred over the main window in the same way.
    EXPECT_EQ(CAM_Handle->pos(), CentredInside(CAM_Handle->size(), Form1->frameGeometry(), area));
    CAM_Handle->hide();
}

TEST_F(Windows, ListingCoversNeitherTheStatusPanelNorTheNamePanel)
{
    ShowCentred(Form1, QSize(600, 420));
    ShowCentred(Terminal, QSize(500, 400));
    // The status bar and the name panel are taken in screen coordinates, like Form2's geometry
    // they are compared with.
    const QRect status = ScreenRect(Form1->findChild<QWidget*>(QStringLiteral("StatusBar1")));
    const QRect names = ScreenRect(Terminal->findChild<QWidget*>(QStringLiteral("Panel3")));
    Form2->show();
    // The listing window must open clear of both panels, across the primary screen's full width
    // and at least 200 pixels tall.
    EXPECT_FALSE(Form2->geometry().intersects(status));
    EXPECT_FALSE(Form2->geometry().intersects(names));
    EXPECT_EQ(Form2->width(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_GE(Form2->height(), 200);
}

TEST_F(Windows, WatchPaneSaysWhichNamesDidNotResolve)
{
    // Two names as a watch file of another program leaves them, and one to delete.
    for (const char* name : {"TIME", "NO_SUCH_NAME", "Analog_In", "LAST"}) {
        // BufList holds the bare names and ListBox1 the shown rows. They are filled together so
        // that row i of each is the same watch.
        Terminal->BufList->addItem(QString::fromLatin1(name));
        Terminal->ListBox1->addItem(QString::fromLatin1(name) + kUnknownWatchValue);
    }
    // Row 3 is "LAST", so the delete takes it out and leaves three watches.
    Terminal->ListBox1->setCurrentRow(3);
    Terminal->WatchDelClick();
    EXPECT_FALSE(Terminal->WatchStatus->isHidden());
    // The status names each unresolved watch by its kind. The deleted LAST appears nowhere.
    EXPECT_EQ(Terminal->WatchStatus->text(),
              QStringLiteral("Not found in the compiled program: NO_SUCH_NAME. Arrays of objects without an element "
                             "index: Analog_In. These items are not read."));
    // Clearing every watch leaves nothing unresolved, so the status line is hidden.
    Terminal->ClearAll1Click();
    EXPECT_TRUE(Terminal->WatchStatus->isHidden());
    // For an array, the refusal gives the element range to type.
    EXPECT_EQ(WatchRefusalReason(QStringLiteral("Analog_In")),
              QStringLiteral("Analog_In is an array of objects: type one of its elements (0..2) in Index:"));
    EXPECT_EQ(WatchRefusalReason(QStringLiteral("NO_SUCH_NAME")),
              QStringLiteral("NO_SUCH_NAME is no variable, object or constant of the compiled program"));
}

} // namespace
