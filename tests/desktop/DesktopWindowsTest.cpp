// The program on a desktop with a window manager (run by under-openbox.sh on
// its own X server with openbox): for each board type every window the menus
// open is shown as a new user would see it; the boxes and dialogs its error
// paths show (a wrong value, a refused password, a Get that succeeds, a file
// chooser) must open above every window of the program, inside the work area
// with their title bar on screen, and hold the keyboard focus, as the X
// server's stacking list and active window say; then each window must close
// with its Close button, with Escape where it has one and with the window
// manager's close, and be gone from the window manager's list.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "compiler/CompileContext.h"
#include "config/boardcfg/ConfDialog.h"
#include "config/qmz/QMZ_Machine1.h"
#include "ide/about/About.h"
#include "ide/main/Main.h"
#include "link/Exchange.h"
#include "link/Serial.h"
#include "platform/BoxOwner.h"
#include "platform/BusyDialog.h"
#include "platform/NamedWindows.h"
#include "platform/MemoSource.h"
#include "platform/QtUiService.h"
#include "platform/ScreenCentre.h"
#include "platform/WindowContents.h"
#include "platform/UiService.h"
#include "sim/SimBoard.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "tests/support/MenuWindows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QTreeView>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLimitMs = 20000; // generous: a loaded machine maps windows slowly

// ---- what the X server says ---------------------------------------------------

QString Xprop(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLatin1(p.readAllStandardOutput());
}

QList<WId> WindowList(const QString& property)
{
    QList<WId> ids;
    const QString text = Xprop({QStringLiteral("-root"), property});
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& m : hex.globalMatch(text.section(u'#', 1)))
        ids << WId(m.captured().toULongLong(nullptr, 16));
    return ids;
}

// The program's windows, bottom first, as the window manager stacks them.
QList<WId> Stacking() { return WindowList(QStringLiteral("_NET_CLIENT_LIST_STACKING")); }

WId ActiveWindow()
{
    const QList<WId> ids = WindowList(QStringLiteral("_NET_ACTIVE_WINDOW"));
    return ids.isEmpty() ? 0 : ids.first();
}

QList<int> Cardinals(const QStringList& args)
{
    QList<int> values;
    const QString text = Xprop(args).section(u'=', 1);
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        values << part.trimmed().toInt();
    return values;
}

QRect XWorkArea()
{
    const QList<int> v = Cardinals({QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    return v.size() >= 4 ? QRect(v[0], v[1], v[2], v[3]) : QRect();
}

// The window's frame on the screen: its client rectangle and the window
// manager's borders (left, right, top, bottom).
QRect XFrame(const QWidget* window)
{
    const QList<int> e = Cardinals({QStringLiteral("-id"), QString::number(window->winId()),
                                    QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRect client = window->geometry();
    if (e.size() < 4)
        return client;
    return client.adjusted(-e[0], -e[2], e[1], e[3]);
}

// What the X server shows of a widget: the pixels of its window there.
QImage OnScreen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->screen()->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height()).toImage();
}

// The frame's centre may fall half a pixel off the work area's.
bool CentredIn(const QRect& frame, const QRect& area)
{
    return std::abs(frame.center().x() - area.center().x()) <= 1 &&
           std::abs(frame.center().y() - area.center().y()) <= 1;
}

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QList<QWidget*> ShownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            windows << w;
    return windows;
}

QString Name(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle()
                                     : w->objectName();
}

// What the window manager is told of a window: its state and owner.
QString Describe(const QWidget* window)
{
    return Xprop({QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_STATE"),
                  QStringLiteral("WM_TRANSIENT_FOR"), QStringLiteral("_NET_WM_WINDOW_TYPE")})
               .simplified() +
           QStringLiteral(" id 0x%1").arg(window->winId(), 0, 16);
}

// Checks a box while it is shown: above every other window of the program,
// inside the work area with its frame, and holding the focus. Empty when it is.
QString CheckShownBox(QWidget* box)
{
    const WId id = box->winId();
    QList<WId> stack;
    const bool mapped = WaitFor([&] {
        stack = Stacking();
        return stack.contains(id) && ActiveWindow() == id;
    });
    if (!mapped)
        return QStringLiteral("never listed and focused (active 0x%1)").arg(ActiveWindow(), 0, 16);
    QStringList problems;
    const qsizetype at = stack.indexOf(id);
    for (QWidget* other : ShownWindows())
        if (other != box && stack.indexOf(other->winId()) > at)
            problems << QStringLiteral("below ") + Name(other) + QStringLiteral(" [") +
                            Describe(other) + QStringLiteral("] box [") + Describe(box) + u']';
    const QRect area = XWorkArea();
    QRect frame;
    // The box may be placed once more when the window manager has framed it.
    WaitFor([&] {
        frame = XFrame(box);
        return area.isEmpty() || area.contains(frame);
    });
    if (!area.isEmpty() && !area.contains(frame))
        problems << QStringLiteral("frame (%1,%2 %3x%4) outside the work area (%5,%6 %7x%8)")
                        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                        .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    return problems.join(QStringLiteral("; "));
}

// The program's top-level window of that form name, or null.
QWidget* WindowCalled(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// Windows that a command opens modally.
struct ModalCase {
    const char* opener; // the window whose command opens it
    const char* command; // its menu item, or its button
    const char* window;
    uint32_t target; // the board type whose menus have it
};

const ModalCase kModalCases[] = {
    {"Terminal", "CANopenNetworkScan1", "CANScan1", 0},
    {"Terminal", "BoardEventHistory1", "BrdEventHistory", 1},
    {"Form1", "QMZMachineSelection1", "QMZ_Machine", 1},
    {"Conf_KXR", "COP_MORE", "Conf_COP", 0},
    {"FormMotorFdbStd", "BitBtnOption", "Graph_Options", 0},
    {"Form1", "BoardNVRAMUtility1", "NVRAMUtility", 0},
    {"Form1", "About1", "AboutBox", 2},
    {"Form1", "CheckUpdates1", "FormCheckUpd", 0},
};

// Windows that open over another, each with that window (null: none), the
// first time as every time after.
const struct PlacedCase {
    const char* window;
    const char* owner;
} kPlacedCases[] = {
    {"Setup", nullptr}, {"FormEnumerateComPort", "Setup"}, {"CANGWObj", "CANGateway"}, {"FormKXRIO", "CAM_Editor"},
};

// One of those windows, which the test shows itself, rather than a box.
bool IsForm(const QWidget* window)
{
    const auto named = [&](const char* name) { return window->objectName() == QLatin1String(name); };
    return MenuWindowNames().contains(window->objectName()) ||
           std::any_of(std::begin(kPlacedCases), std::end(kPlacedCases), [&](const PlacedCase& c) { return named(c.window); }) ||
           std::any_of(std::begin(kModalCases), std::end(kModalCases), [&](const ModalCase& c) { return named(c.window); });
}

// Watches for the boxes a command shows, checks each and answers it: Yes
// where it asks, else it is cancelled (Escape).
class BoxWatcher : public QObject {
public:
    QStringList seen;     // "caption" of each box, in order
    QStringList problems; // "caption: what is wrong"

    BoxWatcher()
    {
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, &BoxWatcher::Look);
        m_timer.start();
    }

private:
    void Look()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || m_busy || !box->isVisible() || IsForm(box))
            return;
        m_busy = true;
        const QString caption = box->windowTitle();
        seen << caption;
        if (const QString problem = CheckShownBox(box); !problem.isEmpty())
            problems << caption + QStringLiteral(": ") + problem;
        Answer(box);
        m_busy = false;
    }
    static void Answer(QWidget* box)
    {
        if (auto* message = qobject_cast<QMessageBox*>(box))
            if (QAbstractButton* yes = message->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    }

    QTimer m_timer;
    bool m_busy = false;
    friend class LandingWatcher; // answers the boxes as this one does
};

struct BoardCase {
    uint32_t target;
    const char* profile;
    const char* name;
    const char* configWindow; // the board configuration its Get is run in
    QString window = {};      // the one window a case of DesktopWindow shows
};

void PrintTo(const BoardCase& board, std::ostream* os) { *os << board.name; }

const BoardCase kBoards[] = {
    {0, "kxr", "KXR", "Conf_KXR"},
    {1, "qmz", "QMZ", "Conf_QMZCAN"},
    {2, "xol00ct", "XOL00CT", "Conf_XOL00CT"},
};


class Desktop : public ::testing::TestWithParam<BoardCase> {
protected:
    void SetUp() override
    {
        ResetTerminalState();
        DefaultSettings();
        m_board = std::make_unique<SimBoard>(GetParam().profile);
        ASSERT_TRUE(m_board->Start()) << m_board->Error();
        Settings.TargetBoard = GetParam().target;
        Settings.LinkIsEthernet = 1;
        SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
        Settings.TcpPort = m_board->TcpPort();
        EXPECT_TRUE(SaveSettings());
        SetUi(&m_ui);
        m_serial = std::make_unique<TSerial>();
        SerialPort = m_serial.get();
        // As the program makes them: the big windows build at their first show.
        SetContentsBuiltAtFirstShow(true);
        CreateForms();
        Form1->show();
        Terminal->Mostra();
        Terminal->ShowTerminal();
        ASSERT_TRUE(WaitFor([] { return Stacking().contains(Terminal->winId()); }));
    }
    void TearDown() override
    {
        CloseComm();
        delete Form1;
        Form1 = nullptr;
        SetContentsBuiltAtFirstShow(false);
        SerialPort = nullptr;
        SetUi(nullptr);
        m_board.reset();
    }

    // Runs the command; the boxes it shows are checked and answered.
    QStringList Boxes(const std::function<void()>& command, const QString& what)
    {
        BoxWatcher watcher;
        command();
        for (const QString& problem : watcher.problems)
            ADD_FAILURE() << what.toStdString() << ": " << problem.toStdString();
        return watcher.seen;
    }

    static bool Gone(QWidget* window)
    {
        return WaitFor([&] { return !window->isVisible() && !Stacking().contains(window->winId()); });
    }

    // Shows the window as its menu item does, and waits until it is active
    // (as for a user who clicks in it) and done with what its showing starts;
    // the boxes it raises meanwhile (a board that does not answer, no
    // connection) are checked too.
    QWidget* ShowWindow(const QString& name)
    {
        QWidget* window = WindowCalled(name);
        if (!window)
            return nullptr;
        const auto* busy = dynamic_cast<const BusyDialog*>(window);
        Boxes(
            [&] {
                window->show();
                window->raise();
                window->activateWindow();
                WaitFor([&] {
                    return Stacking().contains(window->winId()) && ActiveWindow() == window->winId() &&
                           QApplication::activeWindow() == window && !(busy && busy->Busy());
                });
            },
            name + QStringLiteral(" shown"));
        return window;
    }

    static QPushButton* CloseButton(QWidget* window)
    {
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() && QString(b->text()).remove(u'&') == QLatin1String("Close"))
                return b;
        return nullptr;
    }

    QtUiService m_ui;
    std::unique_ptr<SimBoard> m_board;
    std::unique_ptr<TSerial> m_serial;
};

// Each window the menus open, on each board type, as a case of its own, so
// that a window that fails (or is missing) hides no other.
class DesktopWindow : public Desktop {};

std::vector<BoardCase> MenuWindowCases()
{
    // The About box shows no box of its own and opens only modally, without a
    // frame; Check Updates opens only modally, and its boxes come while it
    // shows: their modal cases check them.
    const QStringList kModalOnly{QStringLiteral("AboutBox"), QStringLiteral("FormCheckUpd")};
    std::vector<BoardCase> cases;
    for (const BoardCase& board : kBoards)
        for (const QString& name : MenuWindowNamesOn(board.target))
            if (!kModalOnly.contains(name)) {
                cases.push_back(board);
                cases.back().window = name;
            }
    return cases;
}

TEST_P(DesktopWindow, BoxesOpenAboveTheirWindowAndEveryWindowCloses)
{
    // Dialogs that Escape leaves open: the scope window closes only through
    // its close sequence, which stops a running acquisition and writes its file.
    const QStringList kNoClosingKey{QStringLiteral("FormMotorFdbStd")};
    const QString name = GetParam().window;
    QWidget* window = ShowWindow(name);
    ASSERT_NE(window, nullptr) << "no window " << name.toStdString();
    const auto boxesAboveIt = [&] {
        const QStringList shown = Boxes(
            [&] {
                ShowMessage(QStringLiteral("Value out of range!"), kCaptionError, MsgIcon::Error);
                QString path;
                AskOpenFile(FileRequest(QStringLiteral("Open File"), QStringLiteral("All Files|*.*"), QString()),
                            path);
            },
            name);
        EXPECT_EQ(shown, QStringList({kCaptionError, QStringLiteral("Open File")}));
        EXPECT_TRUE(window->isVisible()) << "a box closed its window";
    };
    auto* modal = qobject_cast<QDialog*>(window);
    if (modal && modal->isModal()) {
        // A modal window's boxes come while it runs as its menu item runs it,
        // above the windows that stay on top.
        modal->hide();
        QTimer::singleShot(0, modal, [&] {
            WaitFor([&] { return Stacking().contains(modal->winId()) && ActiveWindow() == modal->winId(); });
            boxesAboveIt();
            modal->reject();
        });
        ExecWindowAbove(modal);
        window = ShowWindow(name);
    } else {
        boxesAboveIt();
    }

    if (QPushButton* close = CloseButton(window)) {
        close->click();
        EXPECT_TRUE(Gone(window)) << "stays after its Close button";
        window = ShowWindow(name);
    }
    if (qobject_cast<QDialog*>(window)) {
        QTest::keyClick(window, Qt::Key_Escape);
        if (kNoClosingKey.contains(name)) {
            EXPECT_TRUE(window->isVisible()) << "Escape closed a window that has no key to close it";
        } else {
            EXPECT_TRUE(Gone(window)) << "stays after Escape";
            window = ShowWindow(name);
        }
    }
    // The window manager's close box.
    QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"),
                                                 QStringLiteral("0x%1").arg(window->winId(), 0, 16)});
    EXPECT_TRUE(Gone(window)) << "stays after the window manager's close";
    if (window->isVisible())
        window->hide();
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopWindow, ::testing::ValuesIn(MenuWindowCases()),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                             return std::string(info.param.name) + "_" + info.param.window.toStdString();
                         });

// The windows above are those the board type's menus offer.
TEST_P(Desktop, TheMenusShowTheItemsTheBoardTypeOffers)
{
    EXPECT_EQ(ItemsNotAsTheirRowsSay(Form1, {&kMainWindowItems}, GetParam().target), QStringList());
    EXPECT_EQ(ItemsNotAsTheirRowsSay(Terminal, {&kTerminalItems, &kTerminalItemsWhenTheyOpen}, GetParam().target),
              QStringList());
}

TEST_P(Desktop, AGetThatSucceedsShowsItsBoxAboveTheConfiguration)
{
    auto* dialog = qobject_cast<TConfDialogBase*>(ShowWindow(QString::fromLatin1(GetParam().configWindow)));
    ASSERT_NE(dialog, nullptr);
    const QStringList shown = Boxes([&] { dialog->BitBtn3Click(); }, QStringLiteral("Get"));
    ASSERT_EQ(shown.size(), 2) << shown.join(u',').toStdString();
    EXPECT_EQ(shown[0], kCaptionRequest);
    dialog->reject();
    EXPECT_TRUE(Gone(dialog));
}

TEST_P(Desktop, ThePasswordPromptAndItsRefusalOpenAboveTheCarousel)
{
    QWidget* carousel = ShowWindow(QStringLiteral("CAM_Editor"));
    ASSERT_NE(carousel, nullptr);
    auto* button = carousel->findChild<QPushButton*>(QStringLiteral("ButtonPWD"));
    ASSERT_NE(button, nullptr);
    const QStringList shown = Boxes([&] { button->click(); }, QStringLiteral("Set Password"));
    ASSERT_EQ(shown.size(), 2) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("Insert "))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], kCaptionError);
    carousel->close();
    EXPECT_TRUE(Gone(carousel));
}

TEST_P(Desktop, TheScopeAsksWhereToSaveAboveItself)
{
    QWidget* scope = ShowWindow(QStringLiteral("FormMotorFdbStd"));
    ASSERT_NE(scope, nullptr);
    auto* start = scope->findChild<QPushButton*>(QStringLiteral("BitBtnStart"));
    ASSERT_NE(start, nullptr);
    const QStringList shown = Boxes([&] { start->click(); }, QStringLiteral("Start Acq."));
    EXPECT_EQ(shown, QStringList({kCaptionRequest, QStringLiteral("Save Data to File")}));
    scope->close();
    EXPECT_TRUE(Gone(scope));
}

// Its frame is known only after the window manager has framed it: the
// window is placed again then, so its title bar stays inside the work area.
TEST_P(Desktop, TheListingWindowStaysInTheWorkAreaAndCoversNoTitleBarMenuOrToolbar)
{
    QWidget* listing = ShowWindow(QStringLiteral("Form2"));
    ASSERT_NE(listing, nullptr);
    listing->close();
    ASSERT_TRUE(Gone(listing));
    listing = ShowWindow(QStringLiteral("Form2"));
    const QRect area = XWorkArea();
    QRect frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = XFrame(listing);
        return area.contains(frame) && frame.width() == area.width();
    })) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Nor does it cover the title bars, menus and toolbars of the windows
    // under it.
    for (QWidget* under : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Terminal)}) {
        const QRect outer = XFrame(under);
        std::vector<std::pair<QString, QRect>> keep{
            {QStringLiteral("title bar"), QRect(outer.topLeft(), QPoint(outer.right(), under->geometry().top() - 1))}};
        for (QWidget* bar : under->findChildren<QWidget*>())
            if (bar->window() == under && bar->isVisible() && (qobject_cast<QMenuBar*>(bar) || qobject_cast<QToolBar*>(bar)))
                keep.emplace_back(bar->objectName(), QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
        for (const auto& [what, rect] : keep)
            EXPECT_FALSE(frame.intersects(rect)) << Name(under).toStdString() << " " << what.toStdString() << " "
                                                 << Text(rect) << " under " << Text(frame);
    }
    listing->close();
    EXPECT_TRUE(Gone(listing));
}

// A window keeps one size and its place while its parts show and hide: the
// board configuration when 64 slaves bring their second PDO channel, the
// machine selection from machine to machine, the thread-winding panel and the
// labelling window from page to page with their commands shown. Each window
// is a case of its own: a window that fails leaves the others checked.
struct OneSizeCase {
    const char* window;
    void (*check)(QWidget* window, const QRect& area);
};

// The board configuration: one size while the second PDO channel shows; the
// YZK board has fewer groups: the dialog is smaller, and centred still.
void ConfigurationKeepsOneSize(QWidget* config, const QRect& area)
{
    QRect before;
    ASSERT_TRUE(WaitFor([&] {
        before = XFrame(config);
        return CentredIn(before, area);
    })) << Text(before) << " in " << Text(area);
    auto* slaves64 = config->findChild<QAbstractButton*>(QStringLiteral("COP_64S"));
    auto* pdo1 = config->findChild<QWidget*>(QStringLiteral("PDO_CH1"));
    ASSERT_TRUE(slaves64 && pdo1);
    slaves64->click();
    ASSERT_TRUE(WaitFor([&] { return pdo1->isVisible(); }));
    QRect after;
    EXPECT_TRUE(WaitFor([&] {
        after = XFrame(config);
        return after == before;
    })) << Text(before) << " became " << Text(after);
    for (const char* variant : {"YZK_BRD", "KXR_BRD"}) {
        auto* radio = config->findChild<QAbstractButton*>(QString::fromLatin1(variant));
        ASSERT_NE(radio, nullptr) << variant;
        radio->click();
        EXPECT_TRUE(WaitFor([&] {
            after = XFrame(config);
            return CentredIn(after, area);
        })) << variant << ": " << Text(after) << " in " << Text(area);
    }
    EXPECT_EQ(XFrame(config).size(), before.size()) << "back to the KXR board";
}

// The machine selection with no machine, an analog one and a digital one.
void MachineSelectionKeepsOneSize(QWidget* window, const QRect&)
{
    auto* machine = qobject_cast<TQMZ_Machine*>(window);
    ASSERT_NE(machine, nullptr);
    auto* names = machine->findChild<QComboBox*>(QStringLiteral("Machine_Name"));
    ASSERT_NE(names, nullptr);
    const QSize machineSize = machine->size();
    for (const int row : {-1, 0, 2, -1, 6}) {
        names->setCurrentIndex(row);
        machine->Machine_NameChange();
        QCoreApplication::processEvents();
        EXPECT_EQ(machine->size(), machineSize) << "machine row " << row;
    }
}

// The thread-winding panel from page to page, its motor commands shown and
// hidden: one size, centred.
void WindingPanelKeepsOneSize(QWidget* winding, const QRect& area)
{
    QRect windingFrame;
    ASSERT_TRUE(WaitFor([&] {
        windingFrame = XFrame(winding);
        return CentredIn(windingFrame, area);
    })) << Text(windingFrame) << " in " << Text(area);
    BoxWatcher answers; // the page's poll and the simulation box talk to the board
    auto* windingPages = winding->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* m1 = winding->findChild<QAbstractButton*>(QStringLiteral("CheckSIM_M1"));
    ASSERT_TRUE(windingPages && m1);
    for (int i = 0; i < windingPages->count(); ++i) {
        windingPages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_EQ(XFrame(winding), windingFrame) << "page " << i;
    }
    windingPages->setCurrentIndex(3);
    for (const bool ticked : {true, false}) {
        m1->setChecked(!ticked);
        m1->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(XFrame(winding), windingFrame) << "M1 " << (ticked ? "ticked" : "cleared");
    }
}

// The labelling window from page to page, its manual commands shown and hidden.
void LabellingPanelKeepsOneSize(QWidget* labelling, const QRect&)
{
    const QSize size = labelling->size();
    // The debug pages poll the board: what they say meanwhile is answered.
    BoxWatcher watcher;
    for (const char* name : {"PageControl1", "PageControl2", "PageControl3"}) {
        auto* pages = labelling->findChild<QTabWidget*>(QString::fromLatin1(name));
        ASSERT_NE(pages, nullptr) << name;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            for (const char* commands : {"QX_3R_CMDS", "QX_SEP_CMDS"})
                if (auto* group = labelling->findChild<QWidget*>(QString::fromLatin1(commands)))
                    group->setVisible(i % 2 == 0);
            QCoreApplication::processEvents();
            EXPECT_EQ(labelling->size(), size) << name << " page " << i;
        }
    }
}

const OneSizeCase kOneSizeCases[] = {
    {"Conf_KXR", ConfigurationKeepsOneSize},
    {"QMZ_Machine", MachineSelectionKeepsOneSize},
    {"VCustomTarvo", WindingPanelKeepsOneSize},
    {"FormQPTX", LabellingPanelKeepsOneSize},
};

TEST_P(Desktop, WindowsKeepOneSizeWhileTheirPartsShow)
{
    if (GetParam().target != 0)
        GTEST_SKIP() << "the windows are the same for every board";
    const QRect area = XWorkArea();
    for (const OneSizeCase& c : kOneSizeCases) {
        SCOPED_TRACE(c.window);
        QWidget* window = ShowWindow(QString::fromLatin1(c.window));
        if (!window) {
            ADD_FAILURE() << "no window " << c.window;
            continue;
        }
        c.check(window, area);
        window->close();
        EXPECT_TRUE(Gone(window));
    }
}

// The gateway opens at the left edge of the work area, and where the screen
// has room it leaves the terminal's board names and connection status in
// sight.
TEST_P(Desktop, TheGatewayOpensAtTheLeftEdgeClearOfTheTerminalsPanels)
{
    if (GetParam().target != 0)
        GTEST_SKIP() << "the terminal is the same for every board";
    const QRect area = XWorkArea();
    std::vector<std::pair<const char*, QRect>> panels;
    for (const char* name : {"Panel3", "StatusBar1"}) {
        const auto* panel = Terminal->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(panel && panel->isVisible()) << name;
        panels.emplace_back(name, QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
    }
    const auto clear = [&](const QRect& frame) {
        return std::none_of(panels.begin(), panels.end(), [&](const auto& p) { return frame.intersects(p.second); });
    };
    for (int opening = 1; opening <= 2; ++opening) {
        QWidget* gateway = ShowWindow(QStringLiteral("CANGateway"));
        ASSERT_NE(gateway, nullptr);
        QRect frame;
        EXPECT_TRUE(WaitFor([&] {
            frame = XFrame(gateway);
            return area.contains(frame) && frame.left() == area.left() && clear(frame);
        })) << "opening " << opening << ": " << Text(frame) << " in " << Text(area);
        for (const auto& [name, rect] : panels)
            EXPECT_FALSE(frame.intersects(rect)) << name << " " << Text(rect) << " under " << Text(frame);
        gateway->close();
        ASSERT_TRUE(Gone(gateway));
    }
}

// A window opens in the same place the first time as every time after, the
// window manager's frame counted; the port list leaves the title bar of the
// Setup dialog under it in sight.
TEST_P(Desktop, WindowsOpenWhereTheyOpenAgain)
{
    if (GetParam().target != 0)
        GTEST_SKIP() << "the windows are the same for every board";
    for (const PlacedCase& c : kPlacedCases) {
        SCOPED_TRACE(c.window);
        QWidget* owner = c.owner ? ShowWindow(QString::fromLatin1(c.owner)) : nullptr;
        QRect frames[2];
        for (QRect& frame : frames) {
            QWidget* window = ShowWindow(QString::fromLatin1(c.window));
            ASSERT_NE(window, nullptr);
            // Placed once more when the window manager has framed it: the
            // place it keeps from then on.
            QRect last;
            int same = 0;
            WaitFor([&] {
                const QRect now = XFrame(window);
                same = now == last && now != window->geometry() ? same + 1 : 0;
                last = now;
                return same >= 5;
            });
            frame = last;
            if (owner && QLatin1String(c.window) == QLatin1String("FormEnumerateComPort"))
                EXPECT_GE(frame.top(), owner->geometry().top()) << "over the title bar of " << c.owner << " "
                                                                << Text(XFrame(owner)) << ": " << Text(frame);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
            ASSERT_TRUE(Gone(window));
        }
        EXPECT_EQ(frames[0], frames[1]) << Text(frames[0]) << " the first time, " << Text(frames[1]) << " then";
        if (owner) {
            owner->close();
            ASSERT_TRUE(Gone(owner));
        }
    }
}

// Each line of the CANopen scan is on the screen as soon as it is found, not
// all of them at the end.
TEST_P(Desktop, TheScanShowsEachLineAsItIsFound)
{
    if (GetParam().target != 0)
        GTEST_SKIP() << "one board's scan shows it";
    QWidget* scan = ShowWindow(QStringLiteral("CANScan1"));
    ASSERT_NE(scan, nullptr);
    auto* list = scan->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    auto* progress = scan->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    auto* start = scan->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    auto* cancel = scan->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    ASSERT_TRUE(list && progress && start && cancel);
    const QImage empty = OnScreen(list->viewport());
    QImage during;
    int linesThen = -1;
    const QMetaObject::Connection watch = QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
        if (value < 3 || linesThen >= 0)
            return;
        // The scan goes on between nodes without giving the loop a turn:
        // what the server holds now is what the user sees.
        linesThen = list->count();
        during = OnScreen(list->viewport());
        cancel->click();
    });
    Boxes(
        [&] {
            start->click();
            WaitFor([&] { return linesThen >= 0 && start->isEnabled(); });
        },
        QStringLiteral("Scan"));
    QObject::disconnect(watch);
    ASSERT_GE(linesThen, 3);
    EXPECT_NE(during, empty) << "the list was blank on the screen with " << linesThen << " lines in it";
    scan->close();
    EXPECT_TRUE(Gone(scan));
}

// Watches for a modal window of the program to show, checks it as a box is
// checked (above every other window, focused, in the work area) and closes it.
class ModalWatcher : public QObject {
public:
    QString problem = QStringLiteral("never shown");

    explicit ModalWatcher(const QString& name) : m_name(name)
    {
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::Look);
        m_timer.start();
    }

private:
    void Look()
    {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || m_busy || !window->isVisible() || window->objectName() != m_name)
            return;
        // The wait window stays above it until it has read the board.
        if (const QWidget* wait = WindowCalled(QStringLiteral("WaitPlsForm")); wait && wait->isVisible())
            return;
        m_busy = true;
        if (!m_checked)
            problem = CheckShownBox(window);
        m_checked = true;
        // A window busy reading the board refuses to close until it is done.
        window->reject();
        m_busy = false;
    }

    QString m_name;
    QTimer m_timer;
    bool m_busy = false;
    bool m_checked = false;
};

// A window that a menu item or a button opens modally shows above the
// terminal, which stays on top, and holds the keyboard: hidden behind it the
// program would look frozen.
TEST_P(Desktop, WindowsOpenedModallyShowAboveTheTerminal)
{
    for (const ModalCase& c : kModalCases) {
        if (c.target != GetParam().target)
            continue;
        SCOPED_TRACE(c.window);
        QWidget* opener = WindowCalled(QString::fromLatin1(c.opener));
        if (opener && !opener->isVisible())
            opener = ShowWindow(QString::fromLatin1(c.opener));
        ASSERT_NE(opener, nullptr) << c.opener;
        ModalWatcher watcher{QString::fromLatin1(c.window)};
        Boxes(
            [&] {
                if (auto* item = opener->findChild<QAction*>(QString::fromLatin1(c.command)))
                    item->trigger();
                else if (auto* button = opener->findChild<QPushButton*>(QString::fromLatin1(c.command)))
                    button->click();
                else
                    ADD_FAILURE() << "no " << c.command;
            },
            QString::fromLatin1(c.command));
        EXPECT_TRUE(watcher.problem.isEmpty()) << watcher.problem.toStdString();
        if (opener != Form1 && opener != Terminal) {
            opener->close();
            EXPECT_TRUE(Gone(opener));
        }
    }
}

// The QMZ board's event history, opened from the terminal's menu five times
// and closed with Escape each time: while it reads the board, its wait window
// stands above it and above every other window of the program; once it has
// read the board, its buttons are on the screen as they are, enabled, not as
// they were painted during the read.
TEST_P(Desktop, TheEventHistoryReadsUnderItsWaitWindowAndShowsItsButtonsAsTheyAreAfterward)
{
    if (GetParam().target != 1)
        GTEST_SKIP() << "the QMZ board keeps the event history";
    auto* item = Terminal->findChild<QAction*>(QStringLiteral("BoardEventHistory1"));
    ASSERT_NE(item, nullptr);
    QWidget* history = WindowCalled(QStringLiteral("BrdEventHistory"));
    QWidget* waitWindow = WindowCalled(QStringLiteral("WaitPlsForm"));
    ASSERT_TRUE(history && waitWindow);
    auto* progress = history->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(progress, nullptr);
    for (int opening = 1; opening <= 5; ++opening) {
        SCOPED_TRACE(opening);
        QStringList problems;
        // Half-way through the read, as the window manager stacks them.
        bool halfWay = false;
        QString stackedDuringRead = QStringLiteral("the read was not seen half-way");
        const QMetaObject::Connection during = QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
            if (halfWay || value < progress->maximum() / 2)
                return;
            halfWay = true;
            QList<WId> stack;
            const bool onTop = WaitFor([&] {
                stack = Stacking();
                return stack.contains(history->winId()) && !stack.isEmpty() && stack.last() == waitWindow->winId();
            });
            stackedDuringRead.clear();
            if (!onTop) {
                QStringList names;
                for (const WId id : stack)
                    for (QWidget* w : ShownWindows())
                        if (w->winId() == id)
                            names << Name(w);
                stackedDuringRead = QStringLiteral("the wait window is not on top, bottom first: ") + names.join(u',');
            }
        });
        bool looked = false;
        QTimer look;
        look.setInterval(30);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* window = dynamic_cast<BusyDialog*>(QApplication::activeModalWidget());
            const QWidget* wait = WindowCalled(QStringLiteral("WaitPlsForm"));
            if (looked || !window || window->objectName() != QLatin1String("BrdEventHistory") || window->Busy() ||
                (wait && wait->isVisible()))
                return;
            looked = true;
            for (QPushButton* button : window->findChildren<QPushButton*>()) {
                const QString name = button->objectName();
                if (!button->isEnabled())
                    problems << name + QStringLiteral(" disabled");
                const auto painted = [button] { return button->grab().toImage().convertToFormat(QImage::Format_RGB32); };
                const auto shown = [button] { return OnScreen(button).convertToFormat(QImage::Format_RGB32); };
                if (!WaitFor([&] { return shown() == painted(); }))
                    problems << name + QStringLiteral(" shows another picture than it paints");
            }
            QTest::keyClick(window, Qt::Key_Escape);
        });
        look.start();
        // A window manager may hand the keyboard to the wait window as it
        // shows; the history opened after it still belongs to the terminal.
        QTimer focusWait;
        focusWait.setInterval(0);
        QObject::connect(&focusWait, &QTimer::timeout, [&] {
            QWidget* wait = WindowCalled(QStringLiteral("WaitPlsForm"));
            if (!wait || !wait->isVisible())
                return;
            focusWait.stop();
            wait->activateWindow();
            WaitFor([wait] { return QApplication::activeWindow() == wait; });
        });
        focusWait.start();
        item->trigger();
        QObject::disconnect(during);
        EXPECT_TRUE(stackedDuringRead.isEmpty()) << stackedDuringRead.toStdString();
        EXPECT_TRUE(looked);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(Gone(WindowCalled(QStringLiteral("BrdEventHistory"))));
    }
}

// Where a box or a window that a command opens lands: its frame once the
// window manager has framed it and it stands still, and the frame of the
// window it belongs to.
struct Landing {
    QString caption;
    QRect frame;
    QRect owner;
    int ownerClientTop; // below its title bar
    bool ownerIsDialog;
    QString ownerName;
    QString cut; // what a file chooser's list cuts of its texts, empty when nothing
};

// What a file chooser's list cuts: a column after the name narrower than its
// texts, or the columns wider than the list shows.
QString ChooserCuts(const QFileDialog* chooser)
{
    const auto* tree = chooser->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return {};
    const QAbstractItemView* view = tree; // its widths of the texts are public there
    QStringList cut;
    const QHeaderView* header = tree->header();
    for (int column = 1; column < header->count(); ++column)
        if (!header->isSectionHidden(column) && header->sectionSize(column) < view->sizeHintForColumn(column))
            cut << QStringLiteral("column %1 %2 px for %3").arg(column).arg(header->sectionSize(column)).arg(view->sizeHintForColumn(column));
    if (header->length() > view->viewport()->width())
        cut << QStringLiteral("columns %1 px in a list of %2").arg(header->length()).arg(view->viewport()->width());
    return cut.join(QStringLiteral(", "));
}

// Watches for the modal windows and boxes a command opens, notes where each
// lands and answers it: a file chooser named in `chooseFile` takes that
// file, a question is answered Yes, anything else is cancelled.
class LandingWatcher : public QObject {
public:
    std::vector<Landing> landings;
    QString chooseFile; // "caption=path"

    LandingWatcher()
    {
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, &LandingWatcher::Look);
        m_timer.start();
    }

private:
    void Look()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || m_busy || !box->isVisible())
            return;
        m_busy = true;
        // Framed and standing still: the place it keeps from then on.
        WaitFor([&] { return Stacking().contains(box->winId()); });
        QRect last;
        int same = 0;
        WaitFor([&] {
            const QRect now = XFrame(box);
            same = now == last && now != box->geometry() ? same + 1 : 0;
            last = now;
            return same >= 2;
        });
        const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        const auto* chooser = qobject_cast<const QFileDialog*>(box);
        landings.push_back({box->windowTitle(), last, owner ? XFrame(owner) : QRect(),
                            owner ? owner->geometry().top() : 0, qobject_cast<const QDialog*>(owner) != nullptr,
                            owner ? Name(owner) : QStringLiteral("(none)"), chooser ? ChooserCuts(chooser) : QString()});
        Answer(box);
        m_busy = false;
    }
    void Answer(QWidget* box)
    {
        if (auto* chooser = qobject_cast<QFileDialog*>(box);
            chooser && chooseFile.section(u'=', 0, 0) == box->windowTitle()) {
            // Typed into its name field, which has the keyboard.
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chooseFile.section(u'=', 1));
            static_cast<QDialog*>(chooser)->accept();
            return;
        }
        BoxWatcher::Answer(box);
    }

    QTimer m_timer;
    bool m_busy = false;
};

// Every window and box below opens centred on the window it belongs to,
// inside the work area, at its final size, every time: twenty openings each.
// Under a window manager one now and then opened with its corner at the
// centre of that window, placed by borders taken while the window manager
// was still framing it, or placed at a size it had before its last resize; a
// file chooser kept the width it had before it read its folder, and cut its
// columns.
TEST_P(Desktop, WindowsAndBoxesOpenCentredOnTheirWindowEveryTime)
{
    // MORVAN_DESKTOP_OPENINGS counts more of them, to look for a rare one.
    const int asked = qEnvironmentVariableIntValue("MORVAN_DESKTOP_OPENINGS");
    const int kOpenings = asked > 0 ? asked : 20;
    const QRect area = XWorkArea();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder with programs in it, whose list has a date in every row.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    for (const char* name : {"COUNT.MRV", "count_backup.mrv", "label.MRV", "notes.txt"}) {
        QFile file(programs.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    struct Case {
        const char* what;
        const char* window;       // the window its command is in (shown first)
        QStringList boxes;        // the captions each opening shows, in order
        std::function<void(QWidget*)> command;
        QString chooseFile;       // "caption=path" for a chooser that takes a file
        bool boardAnswers = false; // else no board answers at the link's port
    };
    std::vector<Case> cases;
    // Setup on two boards; the boxes are the same for every board.
    if (GetParam().target != 1)
        cases.push_back({"Setup", "Form1", {QStringLiteral("Setup Configuration")},
                         [](QWidget* form) { form->findChild<QAction*>(QStringLiteral("Configuration1"))->trigger(); },
                         {}});
    if (GetParam().target == 0) {
        cases.push_back({"Save As at Exit", "Form1", {kCaptionRequest, QStringLiteral("Save As")},
                         [](QWidget* form) {
                             Form1->Source1->Host()->insert(QStringLiteral("VAR\n"));
                             form->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
                         },
                         {}});
        cases.push_back({"NVRAM to disk", "NVRAMUtility",
                         {QStringLiteral("Save NVRAM Content to disk"), kCaptionMessage},
                         [](QWidget* utility) { utility->findChild<QPushButton*>(QStringLiteral("Button1"))->click(); },
                         QStringLiteral("Save NVRAM Content to disk=") + folder.filePath(QStringLiteral("board.nvram"))});
        cases.push_back({"NVRAM from disk", "NVRAMUtility",
                         {kCaptionRequest, QStringLiteral("Restore NVRAM Content from disk")},
                         [](QWidget* utility) { utility->findChild<QPushButton*>(QStringLiteral("Button4"))->click(); },
                         {}});
        cases.push_back({"Save As in a folder with files", "Form1", {QStringLiteral("Save As")},
                         [&programs](QWidget* form) {
                             CurrentFileName = programs.filePath(QStringLiteral("COUNT.MRV"));
                             form->findChild<QAction*>(QStringLiteral("SaveAs1"))->trigger();
                         },
                         {}});
        cases.push_back({"Update Value", "FormMotorFdbStd", {QStringLiteral("Update Value")},
                         [](QWidget* scope) {
                             QTest::mouseDClick(scope->findChild<QWidget*>(QStringLiteral("Time_Frame")), Qt::LeftButton);
                         },
                         {}});
    }
    if (GetParam().target == 1)
        cases.push_back({"Events History cleared", "BrdEventHistory", {kCaptionRequest, kCaptionMessage},
                         [](QWidget* history) { history->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); },
                         {}, true});
    // No board answers but where a case says: the NVRAM read says it cannot reach it.
    CloseComm();
    const int port = Settings.TcpPort;
    const QString fileName = CurrentFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings.TcpPort = c.boardAnswers ? port : 1;
        QWidget* window = QLatin1String(c.window) == QLatin1String("Form1") ? Form1 : ShowWindow(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        WaitFor([&] { return QApplication::activeWindow() == window; });
        LandingWatcher watcher;
        watcher.chooseFile = c.chooseFile;
        for (int opening = 0; opening < kOpenings; ++opening)
            c.command(window);
        ASSERT_EQ(watcher.landings.size(), size_t(kOpenings * c.boxes.size()));
        for (size_t i = 0; i < watcher.landings.size(); ++i) {
            const Landing& l = watcher.landings[i];
            EXPECT_EQ(l.caption, c.boxes[i % c.boxes.size()]);
            QPoint corner = CentredInside(l.frame.size(), l.owner, area);
            // Taller than the dialog it belongs to: the dialog's title bar stays in sight.
            if (l.ownerIsDialog)
                corner.setY(std::max(corner.y(), std::min(l.ownerClientTop, area.bottom() + 1 - l.frame.height())));
            EXPECT_LE((l.frame.topLeft() - corner).manhattanLength(), 2)
                << "opening " << i / c.boxes.size() + 1 << ", " << l.caption.toStdString() << " at " << Text(l.frame)
                << " over " << l.ownerName.toStdString() << " " << Text(l.owner) << ", centred at " << corner.x()
                << "," << corner.y();
            EXPECT_TRUE(area.contains(l.frame)) << Text(l.frame);
            EXPECT_TRUE(l.cut.isEmpty()) << "opening " << i / c.boxes.size() + 1 << ", " << l.caption.toStdString()
                                         << " at " << Text(l.frame) << " cuts " << l.cut.toStdString();
        }
        if (window != Form1) {
            window->close();
            EXPECT_TRUE(Gone(window));
        }
    }
    Form1->Source1->SetUnmodified();
    Settings.TcpPort = port;
    CurrentFileName = fileName;
}

std::string BoardName(const ::testing::TestParamInfo<BoardCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Boards, Desktop, ::testing::ValuesIn(kBoards), BoardName);

// The start as the program makes it: the splash is up, centred on the screen
// and on top, while the windows are made; it closes itself and the main
// window stands in its place, active.
TEST(DesktopStart, TheSplashStandsCentredWhileTheWindowsAreMadeThenGivesWayToTheMainWindow)
{
    ResetTerminalState();
    DefaultSettings();
    EXPECT_TRUE(SaveSettings());
    SetContentsBuiltAtFirstShow(true);
    CreateForms(SplashTime::First);
    ASSERT_TRUE(AboutBox->isVisible());
    ASSERT_TRUE(WaitFor([] { return Stacking().contains(AboutBox->winId()); }));
    const QRect screen = AboutBox->screen()->geometry();
    EXPECT_TRUE(CentredIn(XFrame(AboutBox), screen)) << Text(XFrame(AboutBox)) << " on " << Text(screen);
    EXPECT_EQ(Stacking().last(), AboutBox->winId());
    // What the screen shows there is the splash as it paints itself.
    EXPECT_EQ(OnScreen(AboutBox).convertToFormat(QImage::Format_RGB32),
              AboutBox->grab().toImage().convertToFormat(QImage::Format_RGB32));

    ShowSplash(); // until it closes itself
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(WaitFor([] { return ActiveWindow() == Form1->winId(); }));
    EXPECT_FALSE(Stacking().contains(AboutBox->winId()));

    delete Form1;
    Form1 = nullptr;
    SetContentsBuiltAtFirstShow(false);
}

} // namespace

