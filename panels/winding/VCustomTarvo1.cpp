/*
 * Builds the thread-winding service panel and drives its exchanges with the board. The constructor
 * creates an unstarted one-second poll timer and hands BuildContents to StartContents.
 * BuildContents lays out the parameter pages, the command page, the drives page and the bottom
 * button bar, then binds the parameters. Each show runs FormShow and sizes the window once. Page
 * changes start the poll only for the command or drives page, and each tick polls that page over a
 * command link. The button handlers run their exchanges through OnLink or WithLinkForCommand and
 * report failures with Fail. Closing stops the poll, releases held drive bits, gathers the
 * controls back into the image and closes the companion windows.
 */
#include "panels/winding/VCustomTarvo1.h"

#include "link/LinkForCommand.h"
#include "panels/winding/TwCommandPage.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwDrivesPage.h"
#include "carousel/password/FormPWD1.h"
#include "panels/winding/TwRegisters.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/xol/FormTestXOL1.h"
#include "platform/NamedWindows.h"
#include "panels/winding/TwGrids.h"
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"
#include "panels/winding/TwParamTransfer.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QTimer>
#include <QSignalBlocker>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

TVCustomTarvo* VCustomTarvo = nullptr;

namespace {

const QString kUnableToRead = QStringLiteral("Unable to read data!");
const QString kUnableToWrite = QStringLiteral("Unable to write data!");
const QString kUnableRestore = QStringLiteral("Unable restore default!");
const QString kTwFilter = QStringLiteral("TW Application Files|*.twcfg");

} // namespace

TVCustomTarvo::TVCustomTarvo(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("VCustomTarvo"));
    setWindowTitle(QStringLiteral("Thread Winding Application"));
    // Left stopped here; PageControl1Change starts it only while the window is visible and the
    // command or drives page is current.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TVCustomTarvo::Timer1Timer);
    StartContents([this] { BuildContents(); });
}

void TVCustomTarvo::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    layout->addWidget(PageControl1, 1);
    BuildParameterPages();
    CommandPage = Named(new TwCommandPage(PageControl1), "CommandPage");
    PageControl1->addTab(CommandPage, QStringLiteral("Command/Status TW"));
    DrivesPage = Named(new TwDrivesPage(PageControl1), "DrivesPage");
    PageControl1->addTab(DrivesPage, QStringLiteral("Additional Motors"));
    connect(PageControl1, &QTabWidget::currentChanged, this, &TVCustomTarvo::PageControl1Change);
    // Changing the drive tab releases held bits, just as a change of the main page does in
    // PageControl1Change.
    connect(DrivesPage->DrivePages, &QTabWidget::currentChanged, this, [this] { DrivesPage->ReleaseHeldBits(); });
    // A click marks that group as known, so CheckSIMClick writes what the boxes show for it
    // instead of copying the board's bits into them.
    for (QCheckBox* box : CommandPage->CheckSIM_M)
        connect(box, &QCheckBox::clicked, this, [this] {
            m_simMotorsKnown = true;
            CheckSIMClick();
        });
    for (QCheckBox* box : DrivesPage->CheckSIM_D)
        connect(box, &QCheckBox::clicked, this, [this] {
            m_simDrivesKnown = true;
            CheckSIMClick();
        });
    BuildBottomBar();
    BindParams();
    resize(1180, 640);
}

void TVCustomTarvo::BuildBottomBar()
{
    auto* bar = new QHBoxLayout;
    // Creates, names, adds to the bar and connects one button; bar is captured by reference, so
    // the helper must only be used inside this method.
    const auto button = [&](QPushButton*& b, const char* name, const char* caption, void (TVCustomTarvo::*click)()) {
        b = Named(new QPushButton(QString::fromLatin1(caption), this), name);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, click);
    };
    button(ButtonReadAll, "ButtonReadAll", "Read Settings", &TVCustomTarvo::ButtonReadAllClick);
    button(ButtonWriteAll, "ButtonWriteAll", "Write Settings", &TVCustomTarvo::ButtonWriteAllClick);
    button(ButtonOpen, "ButtonOpen", "Open", &TVCustomTarvo::ButtonOpenClick);
    button(ButtonSave, "ButtonSave", "Save", &TVCustomTarvo::ButtonSaveClick);
    button(ButtonDefaults, "ButtonDefaults", "Factory Defaults", &TVCustomTarvo::ButtonDefaultsClick);
    button(ButtonPWD, "ButtonPWD", "Store Parameters", &TVCustomTarvo::ButtonPWDClick);
    CAN2_COMMUNICATION = Named(new QCheckBox(QStringLiteral("CAN2 Comm."), this), "CAN2_COMMUNICATION");
    bar->addWidget(CAN2_COMMUNICATION);
    // Writes 1 when checked and 0 otherwise; a failed write is reported, but the box keeps the
    // state the user clicked.
    connect(CAN2_COMMUNICATION, &QCheckBox::clicked, this, [this](bool on) {
        if (WithLinkForCommand([&] { return WriteTwRegister(kTwRegCan2, on ? 1 : 0); }) != 0)
            Fail(kUnableToWrite);
    });
    BitBtn1 = Named(new QPushButton(QStringLiteral("Test XOL"), this), "BitBtn1");
    BitBtn1->setToolTip(QStringLiteral("Test XOL Board"));
    bar->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn1Click);
    bar->addStretch(1);
    ButtonClose = Named(new QPushButton(QStringLiteral("Close"), this), "ButtonClose");
    bar->addWidget(ButtonClose);
    connect(ButtonClose, &QPushButton::clicked, this, &TVCustomTarvo::close);
    // Write Settings stays disabled until a Read Settings or an Open succeeds and sets
    // m_writeAllAllowed.
    ButtonWriteAll->setEnabled(false);
    // layout() is the QVBoxLayout made in BuildContents, so this method must run after that layout
    // exists, or the cast yields null.
    qobject_cast<QVBoxLayout*>(layout())->addLayout(bar);
}

// Both lookups go by object name and return nullptr when no child of that type has the name.
QLineEdit* TVCustomTarvo::Edit(const char* control) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(control));
}

QComboBox* TVCustomTarvo::Combo(const char* control) const
{
    return findChild<QComboBox*>(QString::fromLatin1(control));
}

void TVCustomTarvo::OnShown()
{
    // FormShow fills the controls first, so the size taken next fits their final contents.
    FormShow();
    KeepLargestSize();
    CentreOnScreen(this);
}

void TVCustomTarvo::KeepLargestSize()
{
    // m_sized limits the sizing to the first show; later shows keep the size and minimum it set.
    if (m_sized)
        return;
    m_sized = true;
    // The pages' stack takes the largest page; the command page with every
    // page of commands shown is the largest it can become.
    CommandPage->setMinimumSize(CommandPage->LargestMinimumSize());
    layout()->activate();
    // expandedTo keeps the larger of each dimension; for example, a hint of 1100x700 and a size of
    // 1180x640 give 1180x700.
    const QSize largest = minimumSizeHint().expandedTo(size());
    setMinimumSize(largest);
    resize(largest);
}

void TVCustomTarvo::FormShow()
{
    SetGridHeaders();
    ShowTwParams();
    M1_CONFIG_B0_B1Change();
    // After each show, a simulation click takes the board's bits for any group that neither a poll
    // nor the user has set yet.
    m_simMotorsKnown = m_simDrivesKnown = false;
    // Starts or stops the poll for whichever page is current when the window appears.
    PageControl1Change();
    // The CAN2 box from the board; a failed read is not reported.
    WithLinkForCommand([this] {
        int32_t value = 0;
        if (ReadTwRegister(kTwRegCan2, value) != 0)
            return 1;
        // Blocks the box's signals while the board's bit is copied in, so the copy is not taken
        // for a user change.
        const QSignalBlocker block(CAN2_COMMUNICATION);
        CAN2_COMMUNICATION->setChecked(value & 1);
        return 0;
    });
    // Drives 9 and 10 have no registers.
    DrivesPage->DrivePages->setTabVisible(4, false);
    DrivesPage->DrivePages->setTabVisible(5, false);
}

void TVCustomTarvo::PageControl1Change()
{
    QWidget* page = PageControl1->currentWidget();
    // Cleared so that a failure on the newly selected page is reported again.
    m_pollReported = false;
    if (isVisible() && (page == CommandPage || page == DrivesPage))
        Timer1->start();
    else
        Timer1->stop();
    DrivesPage->ReleaseHeldBits();
}

bool TVCustomTarvo::Timer1Timer()
{
    QWidget* page = PageControl1->currentWidget();
    // Polls only one page per tick: the drives page when it is current, otherwise the command
    // page, since the timer runs only for those two.
    const int result = WithLinkForCommand([&] {
        if (page == DrivesPage) {
            const int drives = DrivesPage->Poll();
            // A poll that returns 0 means the boxes of that group now show the board's bits.
            m_simDrivesKnown = m_simDrivesKnown || drives == 0;
            return drives;
        }
        const int head = CommandPage->Poll();
        m_simMotorsKnown = m_simMotorsKnown || head == 0;
        return head;
    });
    if (result == 0)
        return true;
    // The timer stays stopped until PageControl1Change runs again, and only the first failure
    // after that change shows a message.
    Timer1->stop();
    if (!m_pollReported) {
        m_pollReported = true;
        ShowMessage(QStringLiteral("Error! Unable to read debug data!"), kCaptionError, MsgIcon::Error);
    }
    return false;
}

void TVCustomTarvo::CheckSIMClick()
{
    // The wanted states are taken from the boxes first; the motor commands are shown or hidden at
    // once to match.
    bool motors[4];
    bool drives[4];
    for (int m = 0; m < 4; ++m) {
        motors[m] = CommandPage->CheckSIM_M[size_t(m)]->isChecked();
        CommandPage->ShowMotorCommands(m, motors[m]);
    }
    for (int d = 0; d < 4; ++d)
        drives[d] = DrivesPage->CheckSIM_D[size_t(d)]->isChecked();
    const int result = WithLinkForCommand([&] {
        int32_t v = 0;
        if (ReadTwRegister(kTwRegSimulation, v) != 0)
            return 1;
        // Boxes that no poll has shown yet take the board's bits instead of clearing them.
        for (int i = 0; i < 4; ++i) {
            if (!m_simMotorsKnown)
                motors[i] = (uint32_t(v) >> (1 + i)) & 1u;
            if (!m_simDrivesKnown)
                drives[i] = (uint32_t(v) >> (5 + i)) & 1u;
        }
        // The register is read, changed and written back, so WithSimulationFlags receives its
        // other bits along with the two arrays.
        return WriteTwRegister(kTwRegSimulation, int32_t(WithSimulationFlags(uint32_t(v), motors, drives)));
    });
    // Both groups count as known only after a successful write; if the write fails, unknown groups
    // still take the board's bits on the next click.
    if (result == 0)
        m_simMotorsKnown = m_simDrivesKnown = true;
    // The boxes and motor commands are redrawn from the arrays even when the exchange failed; the
    // signal blockers stop this redraw from triggering the handler again.
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker a(CommandPage->CheckSIM_M[size_t(i)]), b(DrivesPage->CheckSIM_D[size_t(i)]);
        CommandPage->CheckSIM_M[size_t(i)]->setChecked(motors[i]);
        CommandPage->ShowMotorCommands(i, motors[i]);
        DrivesPage->CheckSIM_D[size_t(i)]->setChecked(drives[i]);
    }
    if (result != 0)
        Fail(kUnableToWrite);
}

void TVCustomTarvo::BitBtn1Click()
{
    // Without a code no typed text can match: say so instead of asking.
    if (TwServiceCode().isEmpty()) {
        ShowMessage(TwServiceCodeMissingText(), kCaptionMessage, MsgIcon::Error);
        return;
    }
    // The password dialog is created on first use, with this window as parent, and reused
    // afterwards.
    if (!FormPWD)
        FormPWD = new TFormPWD(this);
    QString typed;
    if (!FormPWD->Ask(QStringLiteral("Insert Password"), QString(), typed)) {
        ShowMessage(QStringLiteral("Invalid Password"), kCaptionError, MsgIcon::Error);
        return;
    }
    if (!TwServiceCodeMatches(typed)) {
        ShowMessage(QStringLiteral("Wrong Password!"), kCaptionMessage, MsgIcon::Error);
        return;
    }
    ShowWindow(FormTestXOL);
}

void TVCustomTarvo::hideEvent(QHideEvent* event)
{
    if (DrivesPage)
        DrivesPage->ReleaseHeldBits();
    ShownWindow::hideEvent(event);
}

void TVCustomTarvo::changeEvent(QEvent* event)
{
    // Losing activation releases held drive bits as well, not only hiding the window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && DrivesPage)
        DrivesPage->ReleaseHeldBits();
    BusyDialog::changeEvent(event);
}

// Close, Escape and the close box all end here; FormClose runs once.
void TVCustomTarvo::reject()
{
    // While an exchange is busy the close request is ignored, so FormClose cannot run in the
    // middle of it.
    if (Busy())
        return;
    FormClose();
    BusyDialog::reject();
}

void TVCustomTarvo::FormClose()
{
    Timer1->stop();
    DrivesPage->ReleaseHeldBits();
    GatherTwParams();
    for (QWidget* window : std::initializer_list<QWidget*>{FormTWStatus, DrvStatus, Debug_LoadCell, FormTestXOL})
        CloseShownWindow(window);
}

// The link exists only for the duration of command. true means only that the link opened, and
// command's own failures are reported inside it.
bool TVCustomTarvo::OnLink(const std::function<void()>& command)
{
    LinkForCommand link;
    if (!link.Ok()) {
        ShowMessage(LinkOpenFailureText(), kCaptionMessage, MsgIcon::Error);
        return false;
    }
    command();
    return true;
}

void TVCustomTarvo::Fail(const QString& text)
{
    ShowMessage(text, kCaptionMessage, MsgIcon::Error);
}

void TVCustomTarvo::SetBusy(bool busy)
{
    SetBusyFlag(busy);
    // Every listed button is disabled while busy. Write Settings also needs m_writeAllAllowed, so
    // it is handled separately.
    for (QPushButton* b : {ButtonRead, ButtonWrite, BitBtn7, BitBtn8, BitBtn9, BitBtn10, ButtonReadAll, ButtonOpen,
                           ButtonSave, ButtonDefaults, ButtonPWD, ButtonClose})
        b->setEnabled(!busy);
    ButtonWriteAll->setEnabled(!busy && m_writeAllAllowed);
}

void TVCustomTarvo::M1_CONFIG_B0_B1Change()
{
    static const char* const kCaptions[] = {
        "M1 Motor drive the Idle Roll, using Hall sensor, connect package encoder to J14",
        "M1 Motor drive the package, using E1 encoder connected to J14. Set P4.5 = quadrature resolution of E1 encoder",
        "M1 Motor drive the Idle Roll using E1 encoder,connect the Disk sensor to J31",
        "M1 Motor drive the package, using Hall sensor, disconnect J14. Set P4.5 = 400",
    };
    QLabel* const pictures[] = {M1_Idle_Roll, M1_Package, M1_Idle_Roll_E1, M1_Package_Hall};
    for (QLabel* picture : pictures)
        picture->hide();
    LAYOUT_CONFIG_TAG->clear();
    const int index = Combo("M1_CONFIG_B0_B1")->currentIndex();
    // Indices 0 to 3 select a caption and a picture. Any other index, such as -1 for an empty
    // combo, leaves every picture hidden and the caption empty.
    if (index < 0 || index > 3)
        return;
    LAYOUT_CONFIG_TAG->setText(QString::fromLatin1(kCaptions[index]));
    pictures[index]->show();
}

void TVCustomTarvo::ButtonReadClick()
{
    OnLink([&] {
        // false reads only the rows of the page shown; Read Settings passes true for all rows.
        if (ReadTwParamRows(false) != 0) {
            Fail(kUnableToRead);
            return;
        }
        ShowTwParams();
        M1_CONFIG_B0_B1Change();
    });
}

void TVCustomTarvo::ButtonWriteClick() { WriteTwParams(false); }

void TVCustomTarvo::ButtonReadAllClick()
{
    OnLink([&] {
        WaitCursor wait;
        if (ReadTwParamRows(true) != 0) {
            // Restores the cursor before the message box, so the message is not shown under the
            // wait cursor.
            wait.Restore();
            Fail(kUnableToRead);
            return;
        }
        // Once the full set has been read, Write Settings may be used, unless an exchange is still
        // busy.
        m_writeAllAllowed = true;
        ButtonWriteAll->setEnabled(!Busy());
        ShowTwParams();
        M1_CONFIG_B0_B1Change();
    });
}

void TVCustomTarvo::ButtonWriteAllClick() { WriteTwParams(true); }

// The rows of the page shown, or all of them under the hourglass.
void TVCustomTarvo::WriteTwParams(bool all)
{
    // Gathers the controls and redraws them, so the screen shows exactly what will be checked and
    // written. A refusal stops the write before any link is opened.
    GatherTwParams();
    ShowTwParams();
    if (const QString refusal = TwWriteRefusal(); !refusal.isEmpty()) {
        Fail(refusal);
        return;
    }
    OnLink([&] {
        // The wait cursor is used only for the full write and is dropped when the lambda returns.
        std::optional<WaitCursor> wait;
        if (all)
            wait.emplace();
        if (WriteTwParamRows(all) != 0) {
            if (wait)
                wait->Restore();
            Fail(kUnableToWrite);
        }
    });
}

void TVCustomTarvo::ReadTablePage(const char* place, bool waitCursor)
{
    OnLink([&] {
        if (ReadPageRows(place, waitCursor) != 0)
            Fail(kUnableToRead);
    });
}

void TVCustomTarvo::WriteTablePage(const char* place, bool waitCursor)
{
    OnLink([&] {
        if (WritePageRows(place, waitCursor) != 0)
            Fail(kUnableToWrite);
    });
}

void TVCustomTarvo::BitBtn7Click()
{
    // Tapering reads and writes run without the wait cursor; the wrapping-ratio page below uses
    // it.
    ReadTablePage(twpage::Tapering, false);
}

void TVCustomTarvo::BitBtn8Click()
{
    WriteTablePage(twpage::Tapering, false);
}

void TVCustomTarvo::BitBtn9Click()
{
    ReadTablePage(twpage::WrappingRatio, true);
}

void TVCustomTarvo::BitBtn10Click()
{
    WriteTablePage(twpage::WrappingRatio, true);
}

void TVCustomTarvo::ButtonOpenClick()
{
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Load TW Application File"), kTwFilter, QStringLiteral("twcfg")), path))
        return;
    if (!LoadTwParamFile(path)) {
        ShowMessage(QStringLiteral("Unable to open file"), kCaptionError, MsgIcon::Error);
        return;
    }
    ShowTwParams();
    M1_CONFIG_B0_B1Change();
    // A successfully opened file also allows Write Settings, just as Read Settings does.
    m_writeAllAllowed = true;
    ButtonWriteAll->setEnabled(!Busy());
}

void TVCustomTarvo::ButtonSaveClick()
{
    GatherTwParams();
    ShowTwParams();
    QString path;
    if (!AskSaveFile(FileRequest(QStringLiteral("Save TW Application File"), kTwFilter, QStringLiteral("twcfg")), path))
        return;
    if (!SaveTwParamFile(path))
        ShowMessage(QStringLiteral("Unable to open file"), kCaptionError, MsgIcon::Error);
}

void TVCustomTarvo::ButtonDefaultsClick()
{
    if (!AskYesNo(QStringLiteral("Restore Factory Defaults?"), kCaptionRequest, MsgIcon::Warning))
        return;
    bool restored = false;
    OnLink([&] {
        // Busy disables the buttons during the restore. The inner scope ends the wait cursor
        // before the buttons come back and before any failure message.
        SetBusy(true);
        TwDefaultsResult result = TwDefaultsResult::CommandFailed;
        {
            WaitCursor wait;
            result = RestoreTwDefaults();
        }
        SetBusy(false);
        if (result == TwDefaultsResult::Restored)
            restored = true;
        else
            Fail(kUnableRestore);
    });
    // The reread runs after OnLink has returned, so it opens its own link instead of running
    // inside this one.
    if (restored)
        ButtonReadAllClick();
}

void TVCustomTarvo::ButtonPWDClick()
{
    OnLink([&] {
        // Only a failed store is reported; success shows nothing.
        if (StoreTwParams() != 0)
            Fail(QStringLiteral("Unable store parameters!"));
    });
}
