// Every item of the main window's and the terminal's menus, toolbars and
// popups, for every board type, with all the program's windows created as at
// start: an item that names a window opens that window, and no item names a
// window that does not exist, except the windows listed as not built yet.
// Boxes are answered by the scripted UI service; the link is a serial port
// that cannot be opened, so items that need a board end with their message.
#include "ide/main/Main.h"
#include "platform/BusyDialog.h"
#include "platform/NamedWindows.h"
#include "terminal/window/Term.h"
#include "tests/app/BoardWindowsFixture.h"
#include "tests/support/MenuWindows.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Windows that menu items name but that are not built yet: their items say
// so in a box. Shorten this as the windows land.
const QSet<QString> kNotBuiltYet = {};

// Items that are not clicked here: the program's end has tests of its own.
const QSet<QString> kNotClicked = {QStringLiteral("Exit1")};

// The window each item opens is in its table (tests/support/MenuWindows.h): an
// item that opens a window the table does not name fails.
QString WindowOfItem(const ItemWindows& table, const QString& item, uint32_t board)
{
    if (&table == &kMainWindowItems)
        for (const char* configure : kConfigureBoardItems)
            if (item == QLatin1String(configure))
                return BoardConfigurationWindow(board);
    const auto it = table.find(item);
    return it == table.end() ? QString() : it->second.window;
}

// The window name a "not there" box speaks of, or an empty string.
QString MissingNameIn(const QString& text)
{
    static const QString marker = QStringLiteral("\x01");
    const QString pattern = MissingWindowText(marker);
    const qsizetype at = pattern.indexOf(marker);
    const QString before = pattern.left(at), after = pattern.mid(at + 1);
    if (!text.startsWith(before) || !text.endsWith(after) || text.size() <= before.size() + after.size())
        return {};
    return text.mid(before.size(), text.size() - before.size() - after.size());
}

// The window of that form name, or null.
QWidget* TopLevelNamed(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// Records the windows that are shown, by form name.
class ShownWindows : public QObject {
public:
    QStringList names;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
                names << widget->objectName();
        return false;
    }
};

struct Item {
    QPointer<QAction> action;
    QString path; // "Terminal/Debug/View/Board RTC (BoardRTC1)"
    const ItemWindows* windows = nullptr;
};

void CollectItems(const QList<QAction*>& actions, const QString& path, const ItemWindows& windows,
                  QList<Item>& items)
{
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString here = path + u'/' + QString(action->text()).remove(u'&');
        if (QMenu* menu = action->menu())
            CollectItems(menu->actions(), here, windows, items);
        else
            items.append({action, here + QStringLiteral(" (") + action->objectName() + u')', &windows});
    }
}

// The offered items of a window: its menu bar, its toolbars and its popups.
QList<Item> ItemsOf(QMainWindow* window, const ItemWindows& windows)
{
    QList<Item> items;
    const QString name = window->objectName();
    CollectItems(window->menuBar()->actions(), name, windows, items);
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->window() == window) // not the toolbars of the windows it owns
            CollectItems(bar->actions(), name + QStringLiteral("/toolbar"), windows, items);
    for (QMenu* popup : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (!window->menuBar()->actions().contains(popup->menuAction()))
            CollectItems(popup->actions(), name + u'/' + popup->objectName(), windows, items);
    return items;
}

class MenuWindows : public BoardWindows {
protected:
    void SetUp() override
    {
        OpenWindows(m_contentsAtFirstShow);
        Terminal->Mostra();
        qApp->installEventFilter(&m_shown);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&m_shown);
        BoardWindows::TearDown();
    }

    // Clicks the item; a modal window it runs is closed as soon as it shows,
    // a modeless one after the click, and each must hide when closed. The
    // windows shown in between.
    QStringList Click(QAction* action)
    {
        const QSet<QWidget*> before = VisibleWindows();
        m_shown.names.clear();
        QStringList stayed;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&stayed] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // A window reading from the board refuses to close until the
                // read ends: it is closed at a later tick.
                if (const auto* busy = dynamic_cast<const BusyDialog*>(modal); busy && busy->Busy())
                    return;
                modal->close();
                if (modal->isVisible()) {
                    stayed << modal->objectName();
                    modal->hide(); // ends its modal run, so the test goes on
                }
            }
        });
        closer.start();
        action->trigger();
        closer.stop();
        for (QWidget* window : VisibleWindows())
            if (!before.contains(window)) {
                window->close();
                if (window->isVisible()) {
                    stayed << window->objectName();
                    window->hide();
                }
            }
        for (const QString& name : stayed)
            ADD_FAILURE() << name.toStdString() << " stays on screen when closed";
        TerminalClosed = 1;
        return m_shown.names;
    }

    static QSet<QWidget*> VisibleWindows()
    {
        QSet<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                windows.insert(window);
        return windows;
    }

    void ExpectEveryItemOpensTheWindowItNames();

    bool m_contentsAtFirstShow = false;
    RecordingShell m_shell;
    ShownWindows m_shown;
};

// The windows as the program makes them, the big ones building their pages
// only when they are first shown.
class MenuWindowsAtFirstShow : public MenuWindows {
protected:
    MenuWindowsAtFirstShow() { m_contentsAtFirstShow = true; }
};

TEST_P(MenuWindows, EveryItemOpensTheWindowItNames) { ExpectEveryItemOpensTheWindowItNames(); }

TEST_P(MenuWindowsAtFirstShow, EveryItemOpensTheWindowItNames) { ExpectEveryItemOpensTheWindowItNames(); }

void MenuWindows::ExpectEveryItemOpensTheWindowItNames()
{
    const uint32_t board = GetParam();
    QList<Item> items = ItemsOf(Form1, kMainWindowItems);
    items += ItemsOf(Terminal, kTerminalItems);
    ASSERT_GT(items.size(), 40);
    int named = 0;
    for (const Item& item : items) {
        if (!item.action || kNotClicked.contains(item.action->objectName()) || !item.action->isEnabled())
            continue;
        SCOPED_TRACE(item.path.toStdString());
        m_ui.shown.clear();
        const QString name = item.action->objectName();
        const QStringList shown = Click(item.action);
        QStringList missing;
        for (const ScriptedUi::Shown& box : m_ui.shown)
            if (const QString window = MissingNameIn(box.text); !window.isEmpty())
                missing << window;
        for (const QString& window : missing)
            EXPECT_TRUE(kNotBuiltYet.contains(window)) << "names a window that does not exist: "
                                                       << window.toStdString();
        const QString expected = WindowOfItem(*item.windows, name, board);
        if (expected.isEmpty()) {
            // Qt's own print dialogs have no form name.
            QStringList windows = shown;
            windows.removeAll(QString());
            if (item.windows == &kTerminalItems && kTerminalItemsWhenTheyOpen.contains(name))
                windows.removeAll(kTerminalItemsWhenTheyOpen.at(name).window);
            EXPECT_TRUE(windows.isEmpty()) << "opens " << windows.join(u',').toStdString()
                                           << ", which the item table does not name";
            continue;
        }
        ++named;
        if (kNotBuiltYet.contains(expected) && !TopLevelNamed(expected)) {
            EXPECT_EQ(missing, QStringList{expected});
            continue;
        }
        if (kNotBuiltYet.contains(expected))
            std::printf("note: %s exists now; take it off kNotBuiltYet\n", qPrintable(expected));
        ASSERT_NE(TopLevelNamed(expected), nullptr) << expected.toStdString();
        EXPECT_TRUE(shown.contains(expected)) << "expected " << expected.toStdString() << ", shown: "
                                              << shown.join(u',').toStdString();
    }
    EXPECT_GT(named, 15);
}

// Hidden items are not clicked above: each board type shows the items their
// rows offer it, and only those.
TEST_P(MenuWindows, EachBoardTypeShowsTheItemsItsRowsOffer)
{
    const uint32_t board = GetParam();
    EXPECT_EQ(ItemsNotAsTheirRowsSay(Form1, {&kMainWindowItems}, board), QStringList());
    EXPECT_EQ(ItemsNotAsTheirRowsSay(Terminal, {&kTerminalItems, &kTerminalItemsWhenTheyOpen}, board), QStringList());
}

TEST_P(MenuWindows, EveryTypedNameFindsTheWindowOfItsFormName)
{
    QSet<QString> names;
    for (const NamedWindow window : kNamedWindows) {
        const QString name = WindowName(window);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(names.contains(name)) << "named twice";
        names.insert(name);
        QWidget* found = FindWindowNamed(window);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, TopLevelNamed(name));
        EXPECT_EQ(found->objectName(), name);
    }
}

TEST_P(MenuWindows, EveryWindowTitleIsItsOwnCaption)
{
    // Nothing the platform would append to every title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    int windows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName().isEmpty() || qobject_cast<QMenu*>(window))
            continue;
        ++windows;
        const QString title = window->windowTitle();
        SCOPED_TRACE((window->objectName() + QStringLiteral(": ") + title).toStdString());
        if (window->windowHandle()) {
            EXPECT_EQ(window->windowHandle()->title(), QString(title).remove(QStringLiteral("[*]")));
        }
        EXPECT_FALSE(title.contains(QStringLiteral("Morvan for")));
        EXPECT_FALSE(title.contains(QChar(0x2014)));
    }
    EXPECT_GT(windows, 40);
    EXPECT_EQ(Form1->windowTitle(), MainCaption);
    static const char* const kPrefixes[] = {"MO.R.V.A.N. for KXR/ZDT - ", "MO.R.V.A.N. for QMZ - ",
                                            "MO.R.V.A.N. for XOL00CT - "};
    EXPECT_TRUE(Form1->windowTitle().startsWith(QLatin1String(kPrefixes[GetParam()])));
}

INSTANTIATE_TEST_SUITE_P(Boards, MenuWindows, ::testing::Values(0u, 1u, 2u), BoardName);
INSTANTIATE_TEST_SUITE_P(Boards, MenuWindowsAtFirstShow, ::testing::Values(0u, 1u, 2u), BoardName);

} // namespace
