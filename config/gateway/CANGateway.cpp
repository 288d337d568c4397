/*
 * Runs the gateway window, whose list widget mirrors GatewayObjects row for row. The pop-up menu
 * edits that table while the refresh is stopped. Ticking the box opens a command link and starts
 * GatewayRefresh, which Timer1 then steps every 100 ms; each tick's outcome redraws one line,
 * moves the progress bar or aborts the refresh with a message. StopRefresh restores the idle state
 * and runs on every show and hide and after every abort. Definition dialogs run with an open
 * Ethernet link closed around them.
 */
#include "config/gateway/CANGateway.h"

#include "platform/settings/Settings.h"
#include "config/gateway/CANGWObj.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Named.h"
#include "platform/PanelStatusBar.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TCANGateway* CANGateway = nullptr;

namespace {

// A function-local static that holds the installed rectangle provider. It stays empty until
// SetGatewayKeepClear is called, so PlaceWindow tests it before calling it.
std::function<std::vector<QRect>()>& KeepClear()
{
    static std::function<std::vector<QRect>()> panels;
    return panels;
}

// Each object takes at least one tick to send its request and a later tick to collect the answer,
// so one object costs at least 200 ms. For example, a pass over 10 objects takes at least 2 s.
constexpr int kTickMs = 100;

const QString kStopped = QStringLiteral("Data Refresh Stopped");
const QString kRunning = QStringLiteral("Data Refresh Running");

// Builds the file dialog request used by both the load and the save actions, with only the title
// differing.
FileDialogRequest CgoRequest(const char* title)
{
    FileDialogRequest request;
    request.title = QString::fromLatin1(title);
    request.filter = QStringLiteral("CANopen Gateway Objects List Files|*.cgo");
    request.defaultExt = QStringLiteral("cgo");
    return request;
}

// Runs f (a modal dialog) with an open Modbus TCP link closed meanwhile, so
// that the board does not drop an idle connection; the link is opened again
// afterwards and a failure to do so is told.
template <class F> void WithTcpLinkClosed(const F& f)
{
    // Only an open Ethernet link is touched. A serial link, or a link that was already closed, is
    // left as it is, and no reopen is tried for it.
    const bool reopen = Settings.LinkIsEthernet && LinkOpen;
    if (reopen)
        CloseComm();
    f();
    if (reopen && OpenComm() != 0)
        ShowMessage(LinkOpenFailureText(), kCaptionError, MsgIcon::Error);
}

} // namespace

// Timer1 is only configured here, not started; StartRefresh starts it. The controls come from
// BuildControls through StartContents, and each handler calls EnsureContents before it uses them.
TCANGateway::TCANGateway(QWidget* parent)
    : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_refresh(GatewayObjects)
{
    setObjectName(QStringLiteral("CANGateway"));
    setWindowTitle(QStringLiteral("CANopen Gateway"));
    setModal(false);
    Timer1 = Named(PollTimer(), "Timer1");
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TCANGateway::Timer1Timer);
    StartContents([this] { BuildControls(); });
}

TCANGateway::~TCANGateway() = default;

// Adds the action to PopupMenu1, so the menu must already exist; BuildControls creates it before
// the first call.
QAction* TCANGateway::MenuItem(const char* name, const QString& caption, void (TCANGateway::*handler)())
{
    QAction* action = PopupMenu1->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TCANGateway::BuildControls()
{
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->setToolTip(QStringLiteral("Press right mouse button for options"));
    ListBox1->setMinimumSize(560, 260);
    QFont mono = ListBox1->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    ListBox1->setFont(mono);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckCANObj = Named(new QCheckBox(QStringLiteral("Enable CANopen Objects Refresh"), this), "CheckCANObj");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    // Needs ProgressBar1 to have been created on the line above; with an empty table this sets the
    // range 0..1.
    SetProgressMaximum();
    StatusBar1 = Named(new PanelStatusBar({200}, 0, this), "StatusBar1");

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    AddObject1 = MenuItem("AddObject1", QStringLiteral("Add Object"), &TCANGateway::AddObject1Click);
    DeleteObject1 = MenuItem("DeleteObject1", QStringLiteral("Delete Object"), &TCANGateway::DeleteObject1Click);
    ChangeObjectValue1 = MenuItem("ChangeObjectValue1", QStringLiteral("Change Object Value"),
                                  &TCANGateway::ChangeObjectValue1Click);
    ChangeObjectDef1 = MenuItem("ChangeObjectDef1", QStringLiteral("Change Object Definition"),
                                &TCANGateway::ChangeObjectDef1Click);
    PopupMenu1->addSeparator();
    DeleteAllObjects1 = MenuItem("DeleteAllObjects1", QStringLiteral("Delete All Objects"),
                                 &TCANGateway::DeleteAllObjects1Click);
    PopupMenu1->addSeparator();
    LoadObjectList1 = MenuItem("LoadObjectList1", QStringLiteral("Load Object List"), &TCANGateway::LoadObjectList1Click);
    SaveObjectList1 = MenuItem("SaveObjectList1", QStringLiteral("Save Object List"), &TCANGateway::SaveObjectList1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addWidget(CheckCANObj);
    layout->addWidget(ProgressBar1);
    layout->addWidget(StatusBar1);

    connect(CheckCANObj, &QCheckBox::clicked, this, &TCANGateway::CheckCANObjClick);
    // A double click goes to the same handler as the menu item, which does nothing unless a
    // refresh is running.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TCANGateway::ChangeObjectValue1Click);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });
    // The window starts idle: the editing actions are on and value changes are off.
    SetGatewayMenuIdle();
}

void TCANGateway::OnShown()
{
    FormShow();
}

void TCANGateway::OnHidden()
{
    FormClose();
}

void SetGatewayKeepClear(std::function<std::vector<QRect>()> panels) { KeepClear() = std::move(panels); }

// Puts the window at the bottom left first. Then, if the work area and the provider's rectangles
// allow it, it moves the window up to a spot of its own size within the left column of the work
// area that stays clear of those rectangles. The geometry is set only when that spot differs from
// the current frame.
void TCANGateway::PlaceWindow()
{
    PlaceAtScreenEdges(this, Qt::LeftEdge | Qt::BottomEdge);
    const QRect area = WorkArea();
    // An uninstalled provider gives no rectangles, so the window keeps its bottom-left place.
    const std::vector<QRect> panels = KeepClear() ? KeepClear()() : std::vector<QRect>();
    if (area.isEmpty() || panels.empty())
        return;
    // The band of its own width up the left edge; its height kept.
    const QRect frame = FrameGeometry(this);
    const QRect column(area.left(), area.top(), frame.width(), area.height());
    const QRect clear = BandClearOf(column, frame, panels, frame.height());
    if (clear != frame)
        SetFrameGeometry(this, clear);
}

void TCANGateway::FormShow()
{
    EnsureContents();
    PlaceWindow();
    // Its first showing: placed again once the window manager has framed it,
    // since only then is the frame's size known.
    if (!m_placedWithFrame) {
        m_placedWithFrame = true;
        // The flag makes this deferred second placement happen once per window, not on every show.
        WhenFramed(this, [this] { PlaceWindow(); });
    }
    // Every showing stops any refresh and rebuilds the list from the table, so a table changed
    // while the window was hidden is shown as it now stands.
    StopRefresh();
    RebuildList();
}

void TCANGateway::FormClose()
{
    // Hiding stops the timer and releases the command link, so no ticks run for a window that
    // cannot be seen.
    EnsureContents();
    StopRefresh();
}

bool TCANGateway::Running() const
{
    return Timer1->isActive();
}

QString TCANGateway::FormatGatewayObjectLine(int n) const
{
    // An out-of-range row gives an empty string instead of touching the table.
    if (n < 0 || n >= GatewayObjects.count)
        return QString();
    return ::FormatGatewayObjectLine(GatewayObjects.objects[n]);
}

void TCANGateway::AddGatewayListLine()
{
    EnsureContents();
    // Expects the object it shows to be the one just appended: it formats row count - 1.
    ListBox1->addItem(FormatGatewayObjectLine(GatewayObjects.count - 1));
}

void TCANGateway::SetProgressMaximum()
{
    // A bar whose range is empty would run Qt's busy animation: with no objects
    // it stays empty instead.
    ProgressBar1->setRange(0, std::max(GatewayObjects.count, 1));
}

void TCANGateway::RedrawLine(int n)
{
    // ListBox1->item gives null for a row the list does not have, and then nothing is redrawn.
    if (QListWidgetItem* item = ListBox1->item(n))
        item->setText(FormatGatewayObjectLine(n));
}

void TCANGateway::RebuildList()
{
    ListBox1->clear();
    for (int i = 0; i < GatewayObjects.count; ++i)
        ListBox1->addItem(FormatGatewayObjectLine(i));
    SetProgressMaximum();
}

void TCANGateway::SetGatewayMenuIdle()
{
    EnsureContents();
    // While idle, every editing and file action is enabled. Changing a value is disabled because
    // the value is sent only by a running refresh.
    for (QAction* a : {AddObject1, DeleteObject1, DeleteAllObjects1, ChangeObjectDef1, LoadObjectList1, SaveObjectList1})
        a->setEnabled(true);
    ChangeObjectValue1->setEnabled(false);
}

void TCANGateway::SetGatewayMenuRunning()
{
    EnsureContents();
    // While running, the table cannot be edited, loaded or saved from the menu, so the table that
    // the refresh indexes keeps its rows. Only the value change stays on.
    for (QAction* a : {AddObject1, DeleteObject1, DeleteAllObjects1, ChangeObjectDef1, LoadObjectList1, SaveObjectList1})
        a->setEnabled(false);
    ChangeObjectValue1->setEnabled(true);
}

int TCANGateway::SelectedObject() const
{
    // Only the first selected item counts. No selection, or a row at or past the object count,
    // gives -1.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return -1;
    const int row = ListBox1->row(selected.first());
    return row < GatewayObjects.count ? row : -1;
}

void TCANGateway::CheckCANObjClick()
{
    EnsureContents();
    // The box's new state decides the action: checked starts a refresh and unchecked stops it.
    if (CheckCANObj->isChecked())
        StartRefresh();
    else
        StopRefresh();
}

void TCANGateway::StartRefresh()
{
    // Clears the box without emitting its signals, so the click handler does not run again on a
    // failed start.
    const auto untick = [this] {
        const QSignalBlocker block(CheckCANObj);
        CheckCANObj->setChecked(false);
    };
    // Each of the three early exits shows a message and unticks the box, leaving the window idle.
    // Timer1 is never started on these paths.
    if (GatewayObjects.count == 0) {
        ShowMessage(QStringLiteral("No Objects to Refresh"), kCaptionInformation, MsgIcon::Warning);
        untick();
        return;
    }
    // The link is held for as long as the refresh runs. It is released here when it fails and in
    // StopRefresh otherwise.
    m_link = std::make_unique<LinkForCommand>();
    if (!m_link->Ok()) {
        m_link.reset();
        ShowMessage(LinkOpenFailureText(), kCaptionError, MsgIcon::Error);
        untick();
        return;
    }
    // Start resets the board's SDO channel and the refresh state. A nonzero return is reported
    // with the firmware message, and the link just opened is released.
    if (m_refresh.Start() != 0) {
        m_link.reset();
        ShowMessage(QStringLiteral("Cannot start CANopen Gateway. Possible reasons: Board not ready or firmware older "
                                   "than V1.07 (KXR Only)!"),
                    kCaptionError, MsgIcon::Error);
        untick();
        return;
    }
    // The range is set again because the table may have changed since the last rebuild. The bar
    // then starts at zero.
    SetProgressMaximum();
    ProgressBar1->setValue(0);
    SetGatewayMenuRunning();
    Timer1->start();
    StatusBar1->SetPanelText(0, kRunning);
}

void TCANGateway::StopRefresh()
{
    Timer1->stop();
    // Drops any write that was queued but not yet sent, so it cannot go out when the next refresh
    // starts.
    m_refresh.DropPendingWrite();
    m_link.reset();
    {
        // The box is unticked without signals. The same function serves FormShow and FormClose
        // when nothing is running.
        const QSignalBlocker block(CheckCANObj);
        CheckCANObj->setChecked(false);
    }
    SetGatewayMenuIdle();
    ProgressBar1->setValue(0);
    StatusBar1->SetPanelText(0, kStopped);
}

void TCANGateway::AbortRefresh(const QString& text, const QString& caption, MsgIcon icon)
{
    // Stopping the timer first makes Running() false, so any tick that arrives while the message
    // is shown returns at once. StopRefresh then finishes the idle state.
    Timer1->stop();
    ShowMessage(text, caption, icon);
    StopRefresh();
}

void TCANGateway::Timer1Timer()
{
    EnsureContents();
    // Ticks after a stop are ignored.
    if (!Running())
        return;
    // In the send phase the bar shows the cursor, the object about to be read.
    if (m_refresh.Phase() == 0)
        ProgressBar1->setValue(m_refresh.Cursor());
    const GatewayRefresh::Step step = m_refresh.Tick();
    switch (step.outcome) {
    case GatewayRefresh::Outcome::Waiting:
    case GatewayRefresh::Outcome::Sent:
        break;
    case GatewayRefresh::Outcome::Updated:
        RedrawLine(step.object);
        // The refresh's cursor has moved on after a read, so the bar shows the next object. After
        // the last object it wraps to 0.
        ProgressBar1->setValue(m_refresh.Cursor());
        break;
    case GatewayRefresh::Outcome::WriteRefused:
        RedrawLine(step.object);
        AbortRefresh(QStringLiteral("Error changing object value!"), kCaptionInformation, MsgIcon::Warning);
        break;
    case GatewayRefresh::Outcome::ReadFailed:
        AbortRefresh(QStringLiteral("Unable to read data! Objects Refresh Aborted!"), kCaptionError, MsgIcon::Error);
        break;
    case GatewayRefresh::Outcome::WriteFailed:
        // A failure in the send step reports no object. A failure after collecting reports the
        // object that was already updated, so only then is its line redrawn.
        if (step.object >= 0)
            RedrawLine(step.object);
        AbortRefresh(QStringLiteral("Unable to write data! Objects Refresh Aborted!"), kCaptionError, MsgIcon::Error);
        break;
    }
}

void TCANGateway::ChangeObjectValue1Click()
{
    EnsureContents();
    // The value goes out with the refresh: nothing to do while it is stopped.
    if (!Running() || GatewayObjects.count == 0)
        return;
    const int n = SelectedObject();
    if (n < 0)
        return;
    // Only one write can wait at a time, so a second request is refused with a message until the
    // first has been collected.
    if (m_refresh.WritePending()) {
        ShowMessage(QStringLiteral("An Object write request is still under processing. Please retry in few seconds!"),
                    kCaptionInformation, MsgIcon::Warning);
        return;
    }
    const QString answer = Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), QString());
    // An empty answer, from Cancel or from a blank entry, does nothing.
    if (answer.isEmpty())
        return;
    uint32_t value = 0;
    if (!ParseGatewayValue(answer, value)) {
        ShowMessage(QStringLiteral("Not Valid Value!"), kCaptionMessage, MsgIcon::Warning);
        return;
    }
    // The write replaces the next read in the refresh. Its result comes back through Timer1Timer
    // as Updated or WriteRefused.
    m_refresh.RequestWrite(n, value);
}

bool TCANGateway::RunDefinitionDialog()
{
    bool ok = false;
    // With no definition dialog, this returns false without running anything.
    WithTcpLinkClosed([&] { ok = CANGWObj && CANGWObj->exec() == QDialog::Accepted; });
    return ok;
}

void TCANGateway::AddObject1Click()
{
    EnsureContents();
    if (GatewayObjects.count >= kMaxGatewayObjects) {
        ShowMessage(QStringLiteral("Max Objects Number Reached!"), kCaptionError, MsgIcon::Error);
        return;
    }
    if (!CANGWObj)
        return;
    WithTcpLinkClosed([this] {
        // The dialog is reopened after each OK, so several objects can be added in one go. The
        // loop ends on Cancel or when the table is full, and the link stays closed for the whole
        // loop.
        while (GatewayObjects.count < kMaxGatewayObjects && CANGWObj->exec() == QDialog::Accepted) {
            GatewayObjects.Append(CANGWObj->Definition());
            AddGatewayListLine();
            SetProgressMaximum();
        }
    });
}

void TCANGateway::ChangeObjectDef1Click()
{
    EnsureContents();
    const int n = SelectedObject();
    if (GatewayObjects.count == 0 || n < 0 || !CANGWObj)
        return;
    // The dialog starts from the selected object's current definition.
    CANGWObj->SetDefinition(GatewayObjects.objects[n]);
    if (!RunDefinitionDialog())
        return;
    GatewayObjects.objects[n] = CANGWObj->Definition();
    RedrawLine(n);
}

void TCANGateway::DeleteObject1Click()
{
    EnsureContents();
    const int n = SelectedObject();
    if (GatewayObjects.count == 0 || n < 0)
        return;
    // The table and the list lose the same row, which keeps them aligned; the progress range then
    // shrinks by one.
    GatewayObjects.Remove(n);
    delete ListBox1->takeItem(n);
    SetProgressMaximum();
}

void TCANGateway::DeleteAllObjects1Click()
{
    EnsureContents();
    // The table and the list are both emptied, and the bar's range falls back to 0..1.
    GatewayObjects.Clear();
    ListBox1->clear();
    SetProgressMaximum();
}

void TCANGateway::SaveObjectList1Click()
{
    // An empty table is refused before any file dialog is opened.
    if (GatewayObjects.count == 0) {
        ShowMessage(QStringLiteral("No Objects to Save"), kCaptionInformation, MsgIcon::Warning);
        return;
    }
    QString path;
    if (!AskSaveFile(CgoRequest("Save Current CANopen Objects List"), path))
        return;
    if (!WriteCgoFile(path, GatewayObjects))
        ShowMessage(QStringLiteral("Error Saving File!"), kCaptionMessage, MsgIcon::Error);
}

void TCANGateway::LoadObjectList1Click()
{
    EnsureContents();
    QString path;
    if (!AskOpenFile(CgoRequest("Load CANopen Objects List"), path))
        return;
    // A refused file leaves GatewayObjects unchanged, so the list is rebuilt only on Ok.
    switch (ReadCgoFile(path, GatewayObjects)) {
    case CgoResult::CannotOpen:
        ShowMessage(QStringLiteral("Error Opening File!"), kCaptionMessage, MsgIcon::Error);
        return;
    case CgoResult::NotRecognized:
        ShowMessage(QStringLiteral("Not recognized CANopen Objects List File!"), kCaptionMessage, MsgIcon::Error);
        return;
    case CgoResult::Ok:
        break;
    }
    RebuildList();
}
