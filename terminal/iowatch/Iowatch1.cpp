/*
 * Shows the board's digital I/O as tabs of check boxes and keeps them in step with the board. Its
 * timer only raises IOWatchRefreshDue; the terminal loop's RefreshIOWatch then calls
 * ShowIOWatchOnline, ShowIOColumn and ShowIOSimulation here. m_boxes holds the boxes by column and
 * point; m_names holds the name labels in rows 2*bank+output. Every show re-reads the symbolic
 * names, hides bank 1 for board 2 and resets the caption to offline. A click on a writable box
 * writes its whole column to the board.
 */
#include "terminal/iowatch/Iowatch1.h"

#include "platform/settings/Settings.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TIOWatch* IOWatch = nullptr;

namespace {

// The timer period; each tick only marks a refresh as due.
constexpr int kRefreshMs = 200;
const QString kOfflineCaption = QStringLiteral("I/O Watch Window (OFFLINE)");
const QString kOnlineCaption = QStringLiteral("I/O Watch Window (ONLINE)");
const QString kInputHeader =
    QStringLiteral("#    Status      R Edge       F Edge       Simulated   Sim. Status   Symbolic Name");

// Characters from one header word to the next: "#", "Status", "R Edge",
// "F Edge", "Simulated", "Sim. Status", then the names.
constexpr int kHeaderColumns[6] = {5, 12, 13, 13, 12, 14};

// The columns of an input page, left to right.
constexpr IOColumn kInputColumns[2][5] = {
    {IOColumn::B0Status, IOColumn::B0REdge, IOColumn::B0FEdge, IOColumn::B0Simulated, IOColumn::B0SimStatus},
    {IOColumn::B1Status, IOColumn::B1REdge, IOColumn::B1FEdge, IOColumn::B1Simulated, IOColumn::B1SimStatus},
};
// Indexed by IOColumn; a box's object name is its column name plus its point, e.g. "B1_IN_FE7".
constexpr const char* kColumnNames[kIOColumnCount] = {
    "B0_IN_ST", "B0_IN_RE", "B0_IN_FE", "B0_IN_SIM", "B0_IN_SIMST",
    "B1_IN_ST", "B1_IN_RE", "B1_IN_FE", "B1_IN_SIM", "B1_IN_SIMST",
    "B0_OUT", "B1_OUT",
};

// The two simulation columns of each bank, enabled only while that bank's simulation is on.
bool IsSimulationColumn(IOColumn c)
{
    return c == IOColumn::B0Simulated || c == IOColumn::B0SimStatus || c == IOColumn::B1Simulated ||
           c == IOColumn::B1SimStatus;
}

} // namespace

TIOWatch::TIOWatch(QWidget* parent) : ShownWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("IOWatch"));
    // Offline until the first successful refresh calls ShowIOWatchOnline.
    setWindowTitle(kOfflineCaption);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(kRefreshMs);
    connect(Timer1, &QTimer::timeout, this, &TIOWatch::Timer1Timer);
    // FormShow and the Show methods call EnsureContents before they touch the widgets built here.
    StartContents([this] { BuildContents(); });
}

void TIOWatch::BuildContents()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // The enable box is created inside the page and handed back through the reference.
    TabSheet1 = BuildInputPage(0, "TabSheet1", EN_B0_IN_SIM, "EN_B0_IN_SIM");
    TabSheet3 = BuildInputPage(1, "TabSheet3", EN_B1_IN_SIM, "EN_B1_IN_SIM");
    EN_B0_IN_SIM->setText(QStringLiteral("Enable Bank 0 Digital Input Simulation"));
    EN_B1_IN_SIM->setText(QStringLiteral("Enable Bank 1 Digital Input Simulation"));
    connect(EN_B0_IN_SIM, &QCheckBox::clicked, this, &TIOWatch::EN_B0_IN_SIMClick);
    connect(EN_B1_IN_SIM, &QCheckBox::clicked, this, &TIOWatch::EN_B1_IN_SIMClick);

    TabSheet2 = Named(new QWidget, "TabSheet2");
    GroupBox3 = BuildOutputGroup(0, "GroupBox3");
    GroupBox4 = BuildOutputGroup(1, "GroupBox4");
    auto* outputs = new QHBoxLayout(TabSheet2);
    outputs->addWidget(GroupBox3);
    outputs->addWidget(GroupBox4);

    PageControl1->addTab(TabSheet1, QStringLiteral("B0 Digital Inputs"));
    PageControl1->addTab(TabSheet3, QStringLiteral("B1 Digital Inputs"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Digital Outputs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);

    // Both banks start with simulation off, their enable boxes unchecked and simulation boxes
    // disabled, until a refresh reads the enable registers.
    for (int bank = 0; bank < 2; ++bank)
        ShowIOSimulation(bank, false);
}

TIOWatch::~TIOWatch()
{
    // Clears the view pointer so a later RefreshIOWatch does not call into this destroyed window,
    // and clears the global if it points here.
    SetIOWatchView(nullptr);
    if (IOWatch == this)
        IOWatch = nullptr;
}

QCheckBox* TIOWatch::MakeBox(IOColumn column, int point, QWidget* parent)
{
    // Example: column B0Outputs, point 3 gives "B0_OUT3".
    const QByteArray name = QByteArray(kColumnNames[size_t(column)]) + QByteArray::number(point);
    auto* box = Named(new QCheckBox(parent), name.constData());
    // clicked is emitted only for user clicks, not for setChecked, which is why refreshes write
    // nothing; read-only boxes are disabled instead.
    if (IOColumnWritable(column))
        connect(box, &QCheckBox::clicked, this, [this, column] { ColumnClick(column); });
    else
        box->setEnabled(false);
    m_boxes[size_t(column)][size_t(point)] = box;
    return box;
}

QWidget* TIOWatch::BuildInputPage(int bank, const char* name, QCheckBox*& enable, const char* enableName)
{
    auto* page = Named(new QWidget, name);
    auto* header = new QLabel(kInputHeader, page);
    // A fixed-pitch font lets the header's character counts become column widths.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    header->setFont(fixed);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(0);
    // The columns stand under the header's words.
    const int em = QFontMetrics(fixed).horizontalAdvance(QLatin1Char('M'));
    for (int c = 0; c < 6; ++c)
        grid->setColumnMinimumWidth(c, kHeaderColumns[c] * em);
    for (int i = 0; i < kIOPoints; ++i) {
        grid->addWidget(new QLabel(QString::number(i), page), i, 0);
        for (int c = 0; c < 5; ++c)
            grid->addWidget(MakeBox(kInputColumns[bank][c], i, page), i, c + 1, Qt::AlignLeft);
        auto* label = Named(new QLabel(page), (QByteArray("B") + QByteArray::number(bank) + "_IN_NAME" +
                                               QByteArray::number(i)).constData());
        // Input names fill rows 0 and 2 of m_names.
        m_names[size_t(2 * bank)][size_t(i)] = label;
        grid->addWidget(label, i, 6);
    }
    // The name column takes the spare width.
    grid->setColumnStretch(6, 1);
    enable = Named(new QCheckBox(page), enableName);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(header);
    layout->addLayout(grid);
    layout->addWidget(enable);
    layout->addStretch();
    return page;
}

QGroupBox* TIOWatch::BuildOutputGroup(int bank, const char* name)
{
    auto* group = Named(new QGroupBox(QStringLiteral("Bank %1").arg(bank)), name);
    const IOColumn column = bank == 0 ? IOColumn::B0Outputs : IOColumn::B1Outputs;
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(1);
    for (int i = 0; i < kIOPoints; ++i) {
        grid->addWidget(new QLabel(QString::number(i), group), i, 0);
        grid->addWidget(MakeBox(column, i, group), i, 1);
        auto* label = Named(new QLabel(group), (QByteArray("B") + QByteArray::number(bank) + "_OUT_NAME" +
                                                QByteArray::number(i)).constData());
        // Output names fill rows 1 and 3, matching NameLabel's 2 * bank + output.
        m_names[size_t(2 * bank + 1)][size_t(i)] = label;
        grid->addWidget(label, i, 2);
    }
    grid->setColumnStretch(2, 1);
    return group;
}

// A window restored from a minimise is not shown again: it keeps its
// caption (an online window stays online) and its names.
void TIOWatch::OnShown()
{
    // Opened from the terminal: centred on it, inside the screen.
    CentreOnOwner(this, Terminal);
    // Runs on every show, so the names and bank layout follow the current program and board.
    FormShow();
}

void TIOWatch::closeEvent(QCloseEvent* event)
{
    // Stops the timer and releases the terminal's button before the base class closes the window.
    FormClose();
    QWidget::closeEvent(event);
}

void TIOWatch::FormShow()
{
    EnsureContents();
    // Board 2 hides bank 1's input tab and output group; their boxes still exist and refreshes
    // still set them.
    const bool twoBanks = Settings.TargetBoard != 2;
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), twoBanks);
    GroupBox4->setVisible(twoBanks);
    for (int bank = 0; bank < 2; ++bank)
        for (int output = 0; output < 2; ++output)
            for (int i = 0; i < kIOPoints; ++i)
                NameLabel(bank, output, i)->setText(IOPointName(bank, output, i));
    // Each show starts offline, even if it was online before.
    setWindowTitle(kOfflineCaption);
    Timer1->start();
}

void TIOWatch::FormClose()
{
    Timer1->stop();
    if (Terminal)
        Terminal->ReleaseIOWatchButton();
}

// The timer never talks to the board; it only sets the flag the terminal loop checks.
void TIOWatch::Timer1Timer() { IOWatchRefreshDue = 1; }

void TIOWatch::ColumnClick(IOColumn column)
{
    // The whole column is gathered, so one write sets all sixteen points, not only the one
    // clicked.
    bool states[kIOPoints] = {};
    for (int i = 0; i < kIOPoints; ++i)
        states[i] = Box(column, i)->isChecked();
    // The result is not checked here.
    WriteIOColumn(column, PackIOBits(states));
}

// Uses the checked state after the click.
void TIOWatch::EN_B0_IN_SIMClick() { WriteIOSimulation(0, EN_B0_IN_SIM->isChecked()); }

void TIOWatch::EN_B1_IN_SIMClick() { WriteIOSimulation(1, EN_B1_IN_SIM->isChecked()); }

void TIOWatch::ShowIOWatchOnline() { setWindowTitle(kOnlineCaption); }

void TIOWatch::ShowIOColumn(IOColumn column, uint16_t bits)
{
    EnsureContents();
    for (int i = 0; i < kIOPoints; ++i)
        Box(column, i)->setChecked(bits & (1u << i));
}

void TIOWatch::ShowIOSimulation(int bank, bool on)
{
    // The enable box shows what the board holds, and that bank's simulation columns are enabled
    // only while it is on.
    EnsureContents();
    (bank == 0 ? EN_B0_IN_SIM : EN_B1_IN_SIM)->setChecked(on);
    for (IOColumn column : kInputColumns[bank])
        if (IsSimulationColumn(column))
            for (QCheckBox* box : m_boxes[size_t(column)])
                box->setEnabled(on);
}
