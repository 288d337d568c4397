// The carousel window's "Calibration" page: the machine-zero and the
// absolute-encoder procedures, which the board runs while the window starts
// them, watches their state every 500 ms and ends them.
#include "carousel/calib/CamCalibrationPage.h"

#include "platform/settings/Settings.h"
#include "carousel/calib/CamCalibration.h"
#include "carousel/params/CamRegisterMap.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Clock.h"
#include "platform/Named.h"
#include "platform/UiService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These texts are shared by every command below, so each failed read or write shows the same
// message whichever register failed.
const QString kReadFailed = QStringLiteral("Unable to read data from KXR");
const QString kWriteFailed = QStringLiteral("Unable to write data to KXR");
const QString kInProgress = QStringLiteral("Calibration in progress!! Complete or abort the procedure!");
// After the store command, the page waits this long before it tells the user that the procedure
// completed.
constexpr uint32_t kStoreSettleMs = 2000;

// The board's node id from the settings, cut to 8 bits, addresses every read and write on this
// page.
uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

void Error(const QString& text)
{
    ShowMessage(text, kCaptionError, MsgIcon::Error);
}

// Reads one register and succeeds only when ReadRegValue returns 0.
bool ReadWord(uint16_t reg, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, 1, value) == 0;
}

// Writes one register and succeeds only when WriteRegs returns 0.
bool WriteWord(uint16_t reg, uint16_t value)
{
    return WriteRegs(Unit(), reg, 1, &value) == 0;
}

// The start of a procedure: the link is up, the machine is off-line (else
// onlineText) and the user confirms. False after telling why not.
bool MayStart(const LinkForCommand& link, const QString& onlineText, const QString& question)
{
    // The link is checked first, so an unopened link never reaches the status read or the
    // question.
    if (!link.Ok()) {
        Error(LinkOpenFailureText());
        return false;
    }
    uint32_t status = 0;
    if (!ReadWord(kCamMachineStatus, status)) {
        Error(kReadFailed);
        return false;
    }
    // Bit 0 of the machine status means online. In that state a procedure must not start.
    if (status & 1u) {
        Error(onlineText);
        return false;
    }
    // The user's answer decides the start. A "No" returns false without any error box.
    return AskYesNo(question, kCaptionRequest, MsgIcon::Warning);
}

// Appends one row after the grid's last row: caption, a read-only 90-pixel field named for Find,
// and the unit.
QLineEdit* ValueEdit(QGridLayout* grid, QWidget* box, const char* caption, const char* name, const QString& unit,
                     const QString& text)
{
    const int row = grid->rowCount();
    auto* edit = Named(new QLineEdit(text, box), name);
    edit->setReadOnly(true);
    edit->setFixedWidth(90);
    grid->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(unit, box), row, 2);
    return edit;
}

// Holds the state watch while a command of a procedure runs and tells its
// result (a box runs its own event loop: a tick in there would read the board
// and could stack a second box on the first); the watch goes on afterwards
// when the procedure is still shown.
class WatchHeld {
public:
    // Remembers whether the watch was running before stopping it, so a held scope never starts a
    // watch that was off.
    WatchHeld(QTimer* timer, const QWidget* group) : m_timer(timer), m_group(group), m_was(timer->isActive())
    {
        timer->stop();
    }
    ~WatchHeld()
    {
        // If the command ended the procedure (EndCalibrationUi hid the group), the watch stays
        // stopped. Otherwise it resumes at its 500 ms interval.
        if (m_was && !m_group->isHidden())
            m_timer->start();
    }
    WatchHeld(const WatchHeld&) = delete;
    WatchHeld& operator=(const WatchHeld&) = delete;

private:
    QTimer* m_timer;
    const QWidget* m_group;
    bool m_was;
};

} // namespace

// The area's layout must be a QVBoxLayout; it is cast without a check. The timer is made here but
// runs only once a procedure starts.
CamCalibrationPage::CamCalibrationPage(QWidget* window, QWidget* area) : QObject(window), m_window(window)
{
    TimerCalib = Named(new QTimer(window), "TimerCalib");
    TimerCalib->setInterval(500);
    area->show();
    auto* starts = new QWidget(area);
    auto* startRow = new QHBoxLayout(starts);
    startRow->setContentsMargins(0, 0, 0, 0);
    auto* zero = Named(new QPushButton(QStringLiteral("Machine Zero Calibration"), starts), "ButtonZeroCalib");
    auto* absolute = Named(new QPushButton(QStringLiteral("Absolute Encoder Calibration"), starts), "ButtonAbsEncCalib");
    startRow->addWidget(zero);
    startRow->addWidget(absolute);
    startRow->addStretch(1);

    GroupBoxMZC = Named(new QGroupBox(QStringLiteral("Machine Zero Calibration Status"), area), "GroupBoxMZC");
    auto* mzc = new QGridLayout(GroupBoxMZC);
    mzc->setColumnStretch(3, 1);
    // The state label is replaced by the watch with the text of the state the board reports.
    mzc->addWidget(Named(new QLabel(QStringLiteral("----"), GroupBoxMZC), "CAM_LABEL_ZCALIB"), 0, 0, 1, 4);
    ValueEdit(mzc, GroupBoxMZC, "Plate 1 Position:", "CAM_CALIB_P1_POS", QStringLiteral("\u00B0"),
              QStringLiteral("0.00"));
    auto* store = Named(new QPushButton(QStringLiteral("Store as Master Encoder Offset"), GroupBoxMZC), "ButtonZCalib");
    store->setEnabled(false);
    auto* abortZero = Named(new QPushButton(QStringLiteral("Abort Calibration Procedure"), GroupBoxMZC), "ButtonAbortMZC");
    mzc->addWidget(store, mzc->rowCount(), 0, 1, 2);
    mzc->addWidget(abortZero, mzc->rowCount(), 0, 1, 2);

    GroupBoxAEC = Named(new QGroupBox(QStringLiteral("Absolute Encoder Calibration Status"), area), "GroupBoxAEC");
    auto* aec = new QGridLayout(GroupBoxAEC);
    aec->setColumnStretch(3, 1);
    aec->addWidget(Named(new QLabel(QStringLiteral("----"), GroupBoxAEC), "CAM_LABEL_AECALIB"), 0, 0, 1, 4);
    ValueEdit(aec, GroupBoxAEC, "Encoder Actual Value:", "CAM_ABS_ENC_CALIB_ENC_ACTUAL", QStringLiteral("pulses"),
              QString());
    ValueEdit(aec, GroupBoxAEC, "Absolute Actual Value:", "CAM_ABS_ENC_CALIB_ABS_ACTUAL", QStringLiteral("pulses"),
              QString());
    auto* abortAbs =
        Named(new QPushButton(QStringLiteral("Abort/End Calibration Procedure"), GroupBoxAEC), "ButtonAbortAEC");
    aec->addWidget(abortAbs, aec->rowCount(), 0, 1, 2);

    // Which group is shown is the page's only record of the running procedure; InProgress and the
    // watch both read it.
    GroupBoxMZC->hide();
    GroupBoxAEC->hide();
    auto* layout = static_cast<QVBoxLayout*>(area->layout());
    layout->insertWidget(0, starts);
    layout->insertWidget(1, GroupBoxMZC);
    layout->insertWidget(2, GroupBoxAEC);
    connect(zero, &QPushButton::clicked, this, &CamCalibrationPage::ButtonZeroCalibClick);
    connect(store, &QPushButton::clicked, this, &CamCalibrationPage::ButtonZCalibClick);
    connect(abortZero, &QPushButton::clicked, this, &CamCalibrationPage::ButtonAbortMZCClick);
    connect(absolute, &QPushButton::clicked, this, &CamCalibrationPage::ButtonAbsEncCalibClick);
    connect(abortAbs, &QPushButton::clicked, this, &CamCalibrationPage::ButtonAbortAECClick);
    connect(TimerCalib, &QTimer::timeout, this, &CamCalibrationPage::TimerCalibTimer);
}

// Every control is found by its object name. A name that is renamed in the constructor must change
// here too.
QWidgetList CamCalibrationPage::Controls() const
{
    QWidgetList controls;
    for (const char* name : {"ButtonZeroCalib", "ButtonAbsEncCalib", "GroupBoxMZC", "GroupBoxAEC", "ButtonZCalib",
                             "ButtonAbortMZC", "ButtonAbortAEC", "CAM_LABEL_ZCALIB", "CAM_CALIB_P1_POS",
                             "CAM_LABEL_AECALIB", "CAM_ABS_ENC_CALIB_ENC_ACTUAL", "CAM_ABS_ENC_CALIB_ABS_ACTUAL"})
        controls << Find<QWidget>(name);
    return controls;
}

bool CamCalibrationPage::InProgress() const
{
    return !GroupBoxMZC->isHidden() || !GroupBoxAEC->isHidden();
}

// Stops the watch and hides both groups. The watch is stopped first, so no tick reads the board
// after the procedure ends.
void CamCalibrationPage::EndCalibrationUi()
{
    TimerCalib->stop();
    GroupBoxMZC->hide();
    GroupBoxAEC->hide();
    Find<QPushButton>("ButtonZeroCalib")->setEnabled(true);
    Find<QPushButton>("ButtonAbsEncCalib")->setEnabled(true);
}

void CamCalibrationPage::TellInProgress()
{
    // Repeated calls while a box is pending or open show only one box.
    if (m_telling)
        return;
    m_telling = true;
    // Queued, so the caller returns before the box opens. The box then runs in a later turn of the
    // event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                // The held group is the one that is shown. With the watch held, no tick inside the
                // box's loop reads the board.
                const WatchHeld held(TimerCalib, GroupBoxMZC->isHidden() ? GroupBoxAEC : GroupBoxMZC);
                Error(kInProgress);
            }
            // This is cleared only after the box has closed and the watch has resumed, so the next
            // call can tell again.
            m_telling = false;
        },
        Qt::QueuedConnection);
}

// ---- machine zero ---------------------------------------------------------------

void CamCalibrationPage::ButtonZeroCalibClick()
{
    LinkForCommand link;
    if (!MayStart(link, QStringLiteral("Cannot Calibrate Machine Zero while in Online Mode. Switch KXR to Offline!"),
                  QStringLiteral("Are you sure to start Machine Zero Calibration?")))
        return;
    // The page changes nothing until the board has accepted the start command.
    if (!WriteWord(kCamZeroCommand, kCamZeroStart)) {
        Error(kWriteFailed);
        return;
    }
    GroupBoxMZC->show();
    Find<QPushButton>("ButtonZeroCalib")->setEnabled(false);
    Find<QPushButton>("ButtonAbsEncCalib")->setEnabled(false);
    // The store button stays disabled until a tick reads state kCamZeroStoreAsked.
    Find<QPushButton>("ButtonZCalib")->setEnabled(false);
    Find<QLabel>("CAM_LABEL_ZCALIB")->setText(QStringLiteral("----"));
    TimerCalib->start();
}

void CamCalibrationPage::ButtonZCalibClick()
{
    // The watch is held through the read, the store, the 2 s wait and the boxes. It resumes only
    // if the group is still shown.
    const WatchHeld held(TimerCalib, GroupBoxMZC);
    LinkForCommand link;
    uint32_t position = 0;
    // A failed link or position read ends the procedure on the page before the error box opens.
    if (!link.Ok() || !ReadWord(kCamCarouselPosition, position)) {
        EndCalibrationUi();
        Error(kReadFailed);
        return;
    }
    if (!ZeroPositionStorable(position)) {
        EndCalibrationUi();
        Error(QStringLiteral("Error: Carousel Position out of range (>360\u00B0)!!"));
        return;
    }
    // A failed store leaves the procedure shown, so the watch resumes and the user can retry or
    // abort.
    if (!WriteWord(kCamZeroCommand, kCamZeroStore)) {
        Error(kWriteFailed);
        return;
    }
    TheClock().Sleep(kStoreSettleMs);
    ShowMessage(QStringLiteral("Procedure completed succesfully."), kCaptionInformation, MsgIcon::Information);
    // Hiding the group here keeps the held watch from restarting.
    EndCalibrationUi();
}

void CamCalibrationPage::ButtonAbortMZCClick()
{
    LinkForCommand link;
    // If the link is down, the write is not tried. Either way the page ends the procedure and then
    // reports any failure.
    const bool written = link.Ok() && WriteWord(kCamZeroCommand, kCamZeroAbort);
    EndCalibrationUi();
    if (!written)
        Error(kWriteFailed);
}

// ---- absolute encoder ------------------------------------------------------------

void CamCalibrationPage::ButtonAbsEncCalibClick()
{
    LinkForCommand link;
    if (!MayStart(link,
                  QStringLiteral("Cannot Calibrate Absolute Encoder while in Online Mode. Switch KXR to Offline!"),
                  QStringLiteral("Are you sure to start Absolute Encoder Calibration?")))
        return;
    // Bus refresh is inhibited before the calibration bit is set in the command word.
    if (!WriteWord(kCamInhibitBus, 1)) {
        Error(QStringLiteral("Cannot Inhibit PLC Bus Refresh!"));
        return;
    }
    uint32_t command = 0;
    // Read-modify-write: only bit 2 is set, and the other bits of the command word are kept.
    // Either failure shows the read-failure text.
    if (!ReadWord(kCamCommandWord, command) || !WriteWord(kCamCommandWord, uint16_t(command | kCamAbsEncCommandBit))) {
        Error(kReadFailed);
        return;
    }
    GroupBoxAEC->show();
    Find<QPushButton>("ButtonZeroCalib")->setEnabled(false);
    Find<QPushButton>("ButtonAbsEncCalib")->setEnabled(false);
    TimerCalib->start();
}

void CamCalibrationPage::ButtonAbortAECClick()
{
    // With the watch held, a failed read keeps the procedure shown and the watch resumes
    // afterwards.
    const WatchHeld held(TimerCalib, GroupBoxAEC);
    LinkForCommand link;
    uint32_t command = 0;
    if (!link.Ok() || !ReadWord(kCamCommandWord, command)) {
        Error(QStringLiteral("Unable to read data to KXR"));
        return;
    }
    // Clears only bit 2 and writes the rest of the command word back unchanged.
    const bool written = WriteWord(kCamCommandWord, uint16_t(command & ~kCamAbsEncCommandBit));
    // The page ends the procedure whether or not the write succeeded.
    EndCalibrationUi();
    if (!written)
        Error(kWriteFailed);
}

// ---- state watch -----------------------------------------------------------------

void CamCalibrationPage::TimerCalibTimer()
{
    // With neither group shown, for example in a tick queued before EndCalibrationUi, nothing is
    // read.
    if (!InProgress())
        return;
    LinkForCommand link;
    uint32_t state = 0, first = 0, second = 0;
    // Each read runs only if every earlier one succeeded. So the first failure skips the rest and
    // leads to a single error below.
    bool read = link.Ok();
    if (!GroupBoxMZC->isHidden()) {
        read = read && ReadWord(kCamZeroState, state);
        if (read) {
            Find<QLabel>("CAM_LABEL_ZCALIB")->setText(ZeroCalibStateText(state));
            // The tick enables the store button but never disables it again. It stays enabled
            // until the page ends the procedure.
            if (state == kCamZeroStoreAsked)
                Find<QPushButton>("ButtonZCalib")->setEnabled(true);
        }
        read = read && ReadWord(kCamCarouselPosition, first);
        // For example, 9000 is shown as "90.00".
        if (read)
            Find<QLineEdit>("CAM_CALIB_P1_POS")->setText(CarouselPositionText(first));
    } else {
        read = read && ReadWord(kCamAbsEncState, state);
        if (read)
            Find<QLabel>("CAM_LABEL_AECALIB")->setText(AbsEncCalibStateText(state));
        read = read && ReadWord(kCamIncEncActual, first);
        if (read)
            Find<QLineEdit>("CAM_ABS_ENC_CALIB_ENC_ACTUAL")->setText(QString::number(first));
        read = read && ReadWord(kCamAbsEncActual, second);
        if (read)
            Find<QLineEdit>("CAM_ABS_ENC_CALIB_ABS_ACTUAL")->setText(QString::number(second));
    }
    // The procedure ends, stopping the timer, before the box opens, so no further tick can stack a
    // second box on this one.
    if (!read) {
        EndCalibrationUi();
        Error(kReadFailed);
    }
}
