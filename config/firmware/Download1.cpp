/*
 * Updates a board's firmware from an encrypted binary file. Open reads the file and checks its
 * board id against the target board's rules. Start reads and checks it again, opens the link,
 * checks the board at the chosen node id and runs ProgramFirmware, whose hooks feed the status
 * line, the gauge and the elapsed time; it then waits out the reset and, when the rule asks, the
 * activation. While it programs, the window shows Abort in place of Start and is shown again
 * application-modal, and m_reshowing keeps that re-show from clearing the form.
 */
#include "config/firmware/Download1.h"

#include "platform/settings/Settings.h"
#include "config/firmware/FirmwareUpdate.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Clock.h"
#include "platform/Named.h"
#include "platform/Pump.h"
#include "platform/UiService.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TDOWNLOAD* DOWNLOAD = nullptr;

namespace {

// Set by SetEndTerminalSession; empty when nothing is to be ended before a download.
std::function<void()> g_endTerminalSession;

// The checksum shown while no file is loaded.
const QString kNoChecksum = QStringLiteral("0000");
const QString kErrorOccurred = QStringLiteral("Error occurred");
// Waits after a finished download for the board's reset and, for some rules, the new firmware's
// activation; they pass in 250 ms slices.
constexpr uint32_t kResetWaitMs = 3000;
constexpr uint32_t kActivationWaitMs = 7000;
constexpr uint32_t kWaitSliceMs = 250;

} // namespace

TDOWNLOAD::TDOWNLOAD(QWidget* parent) : BusyDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DOWNLOAD"));
    setWindowTitle(QStringLiteral("Update Firmware"));

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Firmware to download"), this), "GroupBox1");
    Edit1 = Named(new QLineEdit(GroupBox1), "Edit1");
    Edit1->setReadOnly(true);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Open"), GroupBox1), "BitBtn1");
    auto* fileRow = new QHBoxLayout(GroupBox1);
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(BitBtn1);

    CSpinEdit1 = Named(new QSpinBox(this), "CSpinEdit1");
    // Node ids 1..127, the CANopen range, so the value later fits the byte it is cast to.
    CSpinEdit1->setRange(1, 127);
    Edit2 = Named(new QLineEdit(kNoChecksum, this), "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setMaximumWidth(70);
    STATUS = Named(new QLineEdit(this), "STATUS");
    STATUS->setReadOnly(true);
    Label4 = Named(new QLabel(QStringLiteral("00:00"), this), "Label4");
    CGauge1 = Named(new QProgressBar(this), "CGauge1");
    CGauge1->setRange(0, 100);
    CGauge1->setValue(0);

    auto* grid = new QGridLayout;
    grid->addWidget(Named(new QLabel(QStringLiteral("Node Id:"), this), "Label1"), 0, 0);
    grid->addWidget(CSpinEdit1, 0, 1);
    grid->addWidget(Named(new QLabel(QStringLiteral("CK:"), this), "Label2"), 0, 2);
    grid->addWidget(Edit2, 0, 3);
    grid->setColumnStretch(4, 1);
    grid->addWidget(Label4, 0, 5);
    grid->addWidget(Named(new QLabel(QStringLiteral("Status:"), this), "Label3"), 1, 0);
    grid->addWidget(STATUS, 1, 1, 1, 5);

    BitBtn2 = Named(new QPushButton(QStringLiteral("&Start"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("&Abort"), this), "BitBtn3");
    // Shown only while programming, in place of Start.
    BitBtn3->hide();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TDOWNLOAD::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TDOWNLOAD::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TDOWNLOAD::BitBtn3Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(grid);
    layout->addWidget(CGauge1);
    layout->addLayout(buttons);
    resize(480, 210);
}

void TDOWNLOAD::showEvent(QShowEvent* event)
{
    // Skipped while programming and during SetProgramming's hide and show, which would otherwise
    // zero the gauge and clear the status mid-run.
    if (!Busy() && !m_reshowing)
        FormShow();
    QDialog::showEvent(event);
}

void TDOWNLOAD::FormShow()
{
    CGauge1->setValue(0);
    STATUS->clear();
    // Blocks valueChanged while the setting is loaded; a BoardNodeId of 0 shows as 1, and 200 as
    // 127.
    const QSignalBlocker block(CSpinEdit1);
    CSpinEdit1->setValue(int(std::clamp<uint32_t>(Settings.BoardNodeId, 1, 127)));
}

// Empty on success with file and rule set; otherwise the refusal, with one message for an
// unreadable file and another for a board id that no rule accepts.
QString TDOWNLOAD::ReadChecked(const QString& path, FirmwareFile& file, const FirmwareIdRule*& rule) const
{
    if (ReadFirmwareFile(path, file) != FirmwareFileError::None)
        return QStringLiteral("Not a valid firmware file!");
    rule = FindFirmwareIdRule(file.boardId, Settings.TargetBoard);
    if (!rule)
        return QStringLiteral("Not a valid binary file!");
    return {};
}

void TDOWNLOAD::Unload()
{
    Edit1->clear();
    Edit2->setText(kNoChecksum);
    m_loaded = false;
    m_file = FirmwareFile{};
    m_path.clear();
}

bool TDOWNLOAD::LoadFirmware(const QString& path)
{
    // Unloading first means a refused file also drops the one loaded before.
    Unload();
    FirmwareFile file;
    const FirmwareIdRule* rule = nullptr;
    if (const QString refused = ReadChecked(path, file, rule); !refused.isEmpty()) {
        ShowMessage(refused, kCaptionMessage, MsgIcon::Error);
        return false;
    }
    m_file = std::move(file);
    // keepsBaud goes to ProgramFirmware as noBaudSwitch; waitsForActivation adds the 7 s
    // activation wait.
    m_noBaudSwitch = rule->keepsBaud;
    m_activationWait = rule->waitsForActivation;
    m_path = path;
    Edit2->setText(FirmwareChecksumText(m_file.checksum));
    Edit1->setText(path);
    m_loaded = true;
    return true;
}

void TDOWNLOAD::BitBtn1Click()
{
    // No file change while programming.
    if (Busy())
        return;
    QString path;
    if (AskOpenFile(FileRequest(QStringLiteral("Open Firmware File"), QStringLiteral("Encrypted Binary Files (*.ebi)|*.ebi"),
                                QStringLiteral("ebi")),
                    path))
        LoadFirmware(path);
}

void TDOWNLOAD::BitBtn3Click()
{
    // Only sets the flag, which Start clears before each run.
    FlashAbort = 1;
}

void TDOWNLOAD::BitBtn2Click()
{
    if (Busy())
        return;
    if (!m_loaded) {
        ShowMessage(QStringLiteral("Load a firmware file first!"), kCaptionMessage, MsgIcon::Error);
        return;
    }
    // A terminal session started while this window was open ends as the
    // menu command ends one: it waits under this handler meanwhile.
    if (g_endTerminalSession)
        g_endTerminalSession();
    CGauge1->setValue(0);
    SetProgramming(true);
    FlashAbort = 0;
    Program();
    // SetProgramming(false) and CloseComm run after every return of Program: failed, aborted or
    // done.
    SetProgramming(false);
    CloseComm();
}

void TDOWNLOAD::Fail(const QString& text, const QString& status)
{
    STATUS->setText(status);
    ShowMessage(text, kCaptionMessage, MsgIcon::Error);
}

void TDOWNLOAD::Program()
{
    // What goes to the board is the file as it is now, checked again whole:
    // a file changed since Open is never written unchecked.
    const QString path = m_path;
    FirmwareFile file;
    const FirmwareIdRule* rule = nullptr;
    if (const QString refused = ReadChecked(path, file, rule); !refused.isEmpty()) {
        // A file that no longer passes is dropped, so Start refuses until it is opened again.
        Unload();
        Fail(refused, kErrorOccurred);
        return;
    }
    m_file = std::move(file);
    m_noBaudSwitch = rule->keepsBaud;
    m_activationWait = rule->waitsForActivation;
    Edit2->setText(FirmwareChecksumText(m_file.checksum));

    if (OpenComm() != 0) {
        // The same text goes to the status line and the message box.
        Fail(LinkOpenFailureText(), LinkOpenFailureText());
        return;
    }
    // The board checked is the one that will be programmed.
    const uint8_t unit = uint8_t(CSpinEdit1->value());
    if (const FirmwareBoardCheck check = CheckFirmwareBoard(unit, Settings.TargetBoard, m_file.boardId);
        check != FirmwareBoardCheck::Ok) {
        Fail(FirmwareBoardCheckText(check), kErrorOccurred);
        return;
    }
    FirmwareHooks hooks;
    hooks.status = [this](const QString& text) { STATUS->setText(text); };
    hooks.gauge = [this](int value) { CGauge1->setValue(value); };
    hooks.elapsed = [this](const QString& text) { Label4->setText(text); };
    bool aborted = false;
    QString stopped;
    const int result =
        ProgramFirmware(unit, m_file.Image(), m_file.ImageLength(), m_noBaudSwitch, hooks, &aborted, &stopped);
    // A failed result is reported before the abort flag is looked at; an aborted run is one that
    // still returned kFirmwareDone.
    if (result != kFirmwareDone) {
        Fail(QStringLiteral("Error downloading firmware!"), kErrorOccurred);
        return;
    }
    if (aborted) {
        STATUS->setText(QStringLiteral("Download aborted"));
        // The text ProgramFirmware gave back follows the message.
        ShowMessage(QStringLiteral("Firmware download aborted!\n\n") + stopped, kCaptionMessage, MsgIcon::Warning);
        return;
    }
    // Every block is written: the last one moves no step of the bar, the end shows it full.
    CGauge1->setValue(CGauge1->maximum());
    // Nothing is left to abort: the button stays in sight, disabled, until the window is idle again.
    BitBtn3->setEnabled(false);
    STATUS->setText(QStringLiteral("Waiting System Reset.."));
    WaitWithMessages(kResetWaitMs);
    if (m_activationWait) {
        STATUS->setText(QStringLiteral("Waiting New Firmware Activation.."));
        // Example: reset and activation together keep the window waiting 10 s.
        WaitWithMessages(kActivationWaitMs);
    }
    STATUS->setText(QStringLiteral("Download completed"));
    ShowMessage(QStringLiteral("Firmware downloaded succesfully!"), kCaptionMessage, MsgIcon::Information);
}

// The window repaints during the wait; the user's input waits for its end.
void TDOWNLOAD::WaitWithMessages(uint32_t ms)
{
    // A first pump shows the new status before the first sleep.
    ProcessMessagesExceptInput();
    for (uint32_t waited = 0; waited < ms; waited += kWaitSliceMs) {
        // Example: 3000 ms makes twelve 250 ms sleeps; 700 ms would make 250, 250 and 200.
        TheClock().Sleep(std::min(kWaitSliceMs, ms - waited));
        ProcessMessagesExceptInput();
    }
}

void TDOWNLOAD::SetProgramming(bool on)
{
    SetBusyFlag(on);
    BitBtn1->setEnabled(!on);
    BitBtn2->setEnabled(!on);
    BitBtn2->setVisible(!on);
    BitBtn3->setVisible(on);
    BitBtn3->setEnabled(on);
    // Modal while it programs: no other window can start anything on the link.
    // (The modality of a shown window takes effect when it is shown again.)
    const Qt::WindowModality modality = on ? Qt::ApplicationModal : Qt::NonModal;
    // Nothing more is done when the modality is already right, so a window that is already
    // non-modal is not shown again.
    if (windowModality() == modality)
        return;
    const bool shown = isVisible();
    // Saved so the window comes back where it was after the hide and show.
    const QRect where = geometry();
    // Makes showEvent skip FormShow for this show.
    m_reshowing = true;
    if (shown)
        hide();
    setWindowModality(modality);
    if (shown) {
        setGeometry(where);
        show();
        raise();
        activateWindow();
    }
    m_reshowing = false;
}

// An empty function removes the hook, and Start then ends nothing.
void SetEndTerminalSession(std::function<void()> end) { g_endTerminalSession = std::move(end); }
