// Pictures of the windows a new user meets, for a look by eye under Xvfb
// (QT_QPA_PLATFORM=xcb): whole-screen grabs show where each window opened.
#include "app/Setup1.h"
#include "ide/wizard/Form_Wizard1.h"
#include "ide/IdeGlobals.h"
#include "ide/pickers/Obj_Idx.h"
#include "platform/MemoFindDialog.h"
#include "terminal/history/BoardHistory.h"
#include "terminal/history/Brdeventhistory1.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/window/Term.h"
#include "terminal/listing/Unit2.h"
#include "tests/app/WindowsFixture.h"
#include "tests/shots/ShotsDir.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

TEST_F(Windows, Screenshots)
{
    const QString dir = ShotsDir();
    ASSERT_FALSE(dir.isEmpty()) << kShotsDirMissing;
    const auto settle = [] {
        // Twenty rounds of event processing with 20 ms waits, about 400 ms, so windows have laid
        // out and painted before a grab.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    };
    const auto screen = [&](const char* name) {
        settle();
        // Window id 0 grabs the whole primary screen, which shows where a window opened; files are
        // named "27-<name>.png".
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/27-%1.png").arg(QLatin1String(name)));
    };
    const auto window = [&](QWidget* w, const char* name) {
        settle();
        // Grabs only the widget's own contents, wherever it stands on screen.
        w->grab().save(dir + QStringLiteral("/27-%1.png").arg(QLatin1String(name)));
    };

    Form1->resize(1000, 700);
    CentreOnScreen(Form1, ScreenPart::Whole);
    Form1->show();
    Form1->SetStatusMessage(QStringLiteral("Compile: no errors"));
    window(Form1, "main-window");
    Form1->Replace2Click();
    screen("find-dialog");
    Form1->Replace1->hide();

    Terminal->resize(818, 631);
    CentreOnScreen(Terminal);
    Terminal->show();
    Terminal->AppendTerminalLine(QStringLiteral("0000 : System Connected"), TermColour::Green);
    // Each name goes into both lists; the watch list entry carries the kUnknownWatchValue suffix.
    for (const char* name : {"TIME", "Analog_In", "OLD_VARIABLE"}) {
        Terminal->BufList->addItem(QString::fromLatin1(name));
        Terminal->ListBox1->addItem(QString::fromLatin1(name) + kUnknownWatchValue);
    }
    Terminal->BufList->addItem(QStringLiteral("X"));
    Terminal->ListBox1->addItem(QStringLiteral("X"));
    // Rows 0 to 2 hold the three names, so row 3 is the "X" entry, which is the one selected when
    // WatchDelClick runs.
    Terminal->ListBox1->setCurrentRow(3);
    Terminal->WatchDelClick();
    window(Terminal, "terminal");
    IOWatch->show();
    screen("io-watch");
    IOWatch->close();
    Form2->show();
    screen("listing");
    Form2->hide();
    Terminal->ClearAll1Click();
    Terminal->hide();

    Form_Wizard->show();
    Form_Wizard->PageControl1->setCurrentWidget(Form_Wizard->Microinstructions);
    Form_Wizard->PageControl2->setCurrentIndex(0);
    window(Form_Wizard, "code-wizard");
    Form_Wizard->hide();

    ResourcesChanged = 1;
    Obj_Sel->show();
    window(Obj_Sel, "resources");
    // The picture after typing "ana" into Src_Obj is saved as "resources-arrays".
    Obj_Sel->Src_Obj->setText(QStringLiteral("ana"));
    window(Obj_Sel, "resources-arrays");
    Obj_Sel->Src_Obj->clear();
    Obj_Sel->hide();

    BrdEventHistory->show();
    // Events are settled after showing and before Lista is cleared, so whatever the window loads
    // when it opens is replaced by the fixed lines below.
    settle();
    BrdEventHistory->Lista->clear();
    const std::pair<const char*, int> lines[] = {
        {"Alarm      #008 on: 14-12-2026 at: 09:41:07", int(EventClass::Alarm)},
        {"Warning #072 on: 14-12-2026 at: 09:40:55", int(EventClass::Warning)},
        {"State      #130 on: 14-12-2026 at: 09:40:12", int(EventClass::State)},
        {"Alarm      #017 on: 13-12-2026 at: 18:02:31", int(EventClass::Alarm)},
    };
    for (const auto& [text, cls] : lines)
        (new QListWidgetItem(QString::fromLatin1(text), BrdEventHistory->Lista))->setData(Qt::UserRole + 1, cls);
    window(BrdEventHistory, "event-history");
    BrdEventHistory->close();

    ::Setup->show();
    window(::Setup, "setup");
    ::Setup->hide();
}

} // namespace
