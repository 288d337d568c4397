/*
 * Builds and runs a service dialog for three motor pages, each a tab holding sub-tabs whose
 * controls are generated from the XolPageRows table. Each row becomes a read-only field, a list, a
 * check box, the feedback lists or 16 LEDs, grouped into boxes laid out two per grid row. While
 * Refresh Data is ticked, a 500 ms single-shot cycle reads only the rows of the visible sub-tab.
 * Rows whose drop-down list is open are skipped. User actions write back through OnLink: list
 * choices, bit clicks, feedback lists, double-clicks on editable fields and the Move, Stop and
 * Alarm Reset buttons.
 */
#include "panels/xol/FormXOLDirCMD1.h"

#include "link/LinkForCommand.h"
#include "link/RegisterEditWidget.h"
#include "link/ValueHelpers.h"
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolDirTables.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

TFormXOLDirCMD* FormXOLDirCMD = nullptr;

namespace {

const QString kUnableRead = QStringLiteral("Unable to read data!");
const QString kUnableWrite = QStringLiteral("Unable to write data!");
const QString kUnableSend = QStringLiteral("Unable send command!");
// Each tick stops the timer and restarts it only after a good poll, so the next poll starts 500 ms
// after the previous one ended, not 500 ms after it began.
constexpr int kPollMs = 500;
// Width in pixels of every value field and of both step fields.
constexpr int kFieldWidth = 100;

// Every failure on this panel is reported this way, as an error box under the shared message
// caption.
void Fail(const QString& text) { ShowMessage(text, kCaptionMessage, MsgIcon::Error); }

// A list that tells when its drop-down list opens and closes: the poll leaves
// it alone meanwhile.
class DropDownList : public QComboBox {
public:
    using Handler = std::function<void(const QComboBox*, bool)>;
    // The handler receives the list and true on opening or false on closing. PolledList uses it to
    // keep m_dropped up to date.
    DropDownList(QWidget* parent, Handler dropped) : QComboBox(parent), m_dropped(std::move(dropped)) {}
    void showPopup() override
    {
        // Reported before the popup appears, so a poll that runs while it is opening already skips
        // this list.
        m_dropped(this, true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        // Reported only after the popup has closed, so polling resumes once the user's choice is
        // settled.
        m_dropped(this, false);
    }

private:
    Handler m_dropped;
};

// The letter of a motor's Move and Stop buttons: C (M1), A (M3), B (M4).
QString MotorLetter(int motorPage) { return XolMotorSuffix(motorPage).mid(1); }

// Named takes a const char*, so each composed object name is converted here and used within the
// same full expression.
QByteArray Latin1(const QString& text) { return text.toLatin1(); }

} // namespace

TFormXOLDirCMD::TFormXOLDirCMD(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("FormXOLDirCMD"));
    setWindowTitle(QStringLiteral("Direct Commands & Status"));
    // Adds stay-on-top to the flags the dialog already has instead of replacing them.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The timer only starts through SetPolling. Timer1Timer stops it at every tick.
    Timer1 = Named(PollTimer(), "Timer1");
    Timer1->setInterval(kPollMs);
    connect(Timer1, &QTimer::timeout, this, &TFormXOLDirCMD::Timer1Timer);
    StartContents([this] { BuildContents(); });
}

void TFormXOLDirCMD::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    const QStringList captions = XolMotorPageCaptions();
    // The loop is fixed at three pages, matching the three entries of SubPages and Motors. Any
    // page that is neither M1 nor M3 is named as M4.
    for (int page = 0; page < 3; ++page) {
        auto* sub = new QTabWidget(PageControl1);
        sub->setObjectName(QStringLiteral("PageControl") + (page == kXolPageM1 ? QStringLiteral("M1")
                                                            : page == kXolPageM3 ? QStringLiteral("M3")
                                                                                 : QStringLiteral("M4")));
        // Kept so PollXolStatus can tell which sub-tab of the current motor page is on view.
        SubPages[size_t(page)] = sub;
        const QStringList subCaptions = XolSubPageCaptions(page);
        for (int s = 0; s < subCaptions.size(); ++s)
            sub->addTab(BuildPage(page, s, sub), subCaptions[s]);
        PageControl1->addTab(sub, captions[page]);
    }
    layout->addWidget(PageControl1);
    auto* bottom = new QHBoxLayout;
    ONLINE = Named(new QCheckBox(QStringLiteral("Refresh Data"), this), "ONLINE");
    bottom->addWidget(ONLINE);
    bottom->addStretch();
    layout->addLayout(bottom);
    // Connected to clicked, which fires only on user clicks. Programmatic setChecked calls from
    // OnShown and Timer1Timer do not re-enter ONLINEClick.
    connect(ONLINE, &QCheckBox::clicked, this, &TFormXOLDirCMD::ONLINEClick);
}

QWidget* TFormXOLDirCMD::BuildPage(int motorPage, int subPage, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    int slot = 0;
    // Fills the grid row by row, two boxes per row. Slot 0 goes to (0,0), slot 1 to (0,1) and slot
    // 2 to (1,0).
    const auto place = [&](QWidget* box) {
        grid->addWidget(box, slot / 2, slot % 2);
        ++slot;
    };
    // Only the first sub-tab of a motor page starts with the Move/Stop box, which takes slot 0.
    if (subPage == 0)
        place(BuildMoveStop(motorPage, page));
    // Rows sharing a group name go into one box, created when that name is first met. Each box
    // keeps its own line counter, so rows of different groups may interleave in the table.
    QHash<QString, std::pair<QGroupBox*, QGridLayout*>> groups;
    QHash<QString, int> lines;
    for (const XolRegRow& row : XolPageRows(motorPage, subPage)) {
        if (!groups.contains(row.group)) {
            auto* box = new QGroupBox(row.group, page);
            box->setObjectName(QStringLiteral("Group") + QString(row.group).remove(u' ') + XolMotorSuffix(motorPage));
            // The tooltip comes from the first row of the group. An LED group gets no double-click
            // hint.
            box->setToolTip(row.kind == XolRow::Leds ? QString() : QStringLiteral("Double click to change values"));
            auto* boxGrid = new QGridLayout(box);
            groups.insert(row.group, {box, boxGrid});
            lines.insert(row.group, 0);
            place(box);
        }
        auto [box, boxGrid] = groups.value(row.group);
        // A reference into the hash, so the lines AddRow adds persist for the group's next row.
        int& line = lines[row.group];
        AddRow(row, boxGrid, line, box);
    }
    // Only the last sub-tab gets Alarm Reset.
    if (subPage == XolSubPageCaptions(motorPage).size() - 1) {
        const char* name = motorPage == kXolPageM1 ? "Button1" : motorPage == kXolPageM3 ? "Button2" : "Button3";
        auto* reset = Named(new QPushButton(QStringLiteral("Alarm Reset"), page), name);
        connect(reset, &QPushButton::clicked, this, [this, motorPage] { AlarmResetClick(motorPage); });
        // (slot + 1) / 2 is the first grid row below all boxes. With 3 boxes, slots 0 and 1 fill
        // row 0 and slot 2 fills row 1, so the button goes to row 2. With 2 boxes, it goes to row
        // 1.
        grid->addWidget(reset, (slot + 1) / 2, 0, Qt::AlignLeft);
    }
    // An empty stretching row after the last one keeps the boxes packed at the top of the tab.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget* TFormXOLDirCMD::BuildMoveStop(int motorPage, QWidget* parent)
{
    const QString s = XolMotorSuffix(motorPage);
    const QString letter = MotorLetter(motorPage);
    auto* box = new QGroupBox(QStringLiteral("Move / Stop Drive Motor"), parent);
    box->setObjectName(QStringLiteral("GroupMoveStop") + s);
    auto* grid = new QGridLayout(box);
    MotorCommands& m = Motors[size_t(motorPage)];
    m.moveType = Named(new QComboBox(box), Latin1(QStringLiteral("MOVE_TYPE") + s).constData());
    m.moveType->setToolTip(QStringLiteral("Select Movement Type"));
    for (const XolCodeItem& item : XolMoveTypes())
        m.moveType->addItem(QString::fromLatin1(item.text));
    // Starts with no movement type chosen, and SendCommand refuses to move until one is picked.
    m.moveType->setCurrentIndex(-1);
    m.moveSteps = Named(new QLineEdit(QStringLiteral("0"), box), Latin1(QStringLiteral("MOVE_STEPS") + s).constData());
    m.moveSteps->setToolTip(QStringLiteral("Set Movement Steps or Target Position"));
    m.stopType = Named(new QComboBox(box), Latin1(QStringLiteral("STOP_TYPE") + s).constData());
    m.stopType->setToolTip(QStringLiteral("Select Stop Type"));
    // The stop list shows XolStopItems texts, but StopClick takes codes from XolStopTypes. An item
    // past the end of the codes counts as no choice in SendCommand.
    m.stopType->addItems(XolStopItems(motorPage));
    m.stopType->setCurrentIndex(-1);
    m.stopSteps = Named(new QLineEdit(QStringLiteral("0"), box), Latin1(QStringLiteral("STOP_STEPS") + s).constData());
    m.stopSteps->setToolTip(QStringLiteral("Set Stop Steps"));
    auto* move = Named(new QPushButton(QStringLiteral("Move"), box), Latin1(QStringLiteral("Move_Mot") + letter).constData());
    auto* stop = Named(new QPushButton(QStringLiteral("Stop"), box), Latin1(QStringLiteral("Stop_Mot") + letter).constData());
    connect(move, &QPushButton::clicked, this, [this, motorPage] { MoveClick(motorPage); });
    connect(stop, &QPushButton::clicked, this, [this, motorPage] { StopClick(motorPage); });
    for (QLineEdit* edit : {m.moveSteps, m.stopSteps})
        edit->setFixedWidth(kFieldWidth);
    grid->addWidget(m.moveType, 0, 0, 1, 2);
    grid->addWidget(move, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Steps/Position:"), box), 1, 0);
    grid->addWidget(m.moveSteps, 1, 1);
    grid->addWidget(m.stopType, 2, 0, 1, 2);
    grid->addWidget(stop, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Steps:"), box), 3, 0);
    grid->addWidget(m.stopSteps, 3, 1);
    return box;
}

QComboBox* TFormXOLDirCMD::PolledList(const QString& name, const QStringList& items, QWidget* parent)
{
    // m_dropped holds exactly the lists whose popup is open now. Dropped consults it before each
    // poll.
    auto* list = new DropDownList(parent, [this](const QComboBox* which, bool open) {
        if (open)
            m_dropped.insert(which);
        else
            m_dropped.remove(which);
    });
    list->setObjectName(name);
    list->addItems(items);
    // No item is selected until the first poll shows the board's value.
    list->setCurrentIndex(-1);
    return list;
}

void TFormXOLDirCMD::AddRow(const XolRegRow& row, QGridLayout* grid, int& line, QWidget* box)
{
    switch (row.kind) {
    case XolRow::Edit:
    case XolRow::Shown:
    case XolRow::HexEdit:
    case XolRow::HexShown: {
        auto* field = new QLineEdit(box);
        field->setObjectName(row.control);
        // Every value field is read-only. Editable kinds are changed only through the double-click
        // editor.
        field->setReadOnly(true);
        field->setFixedWidth(kFieldWidth);
        if (row.kind == XolRow::Edit || row.kind == XolRow::HexEdit) {
            field->setToolTip(QStringLiteral("Double click to change value"));
            field->installEventFilter(this);
            // Stores a pointer to the table row, and the list and check box lambdas below keep
            // references to it. This relies on XolPageRows handing out rows that live as long as
            // the dialog.
            m_editRows.insert(field, &row);
        }
        grid->addWidget(new QLabel(row.label, box), line, 0);
        grid->addWidget(field, line++, 1);
        break;
    }
    case XolRow::OverCurrent:
    case XolRow::StepList: {
        const QStringList items = row.kind == XolRow::OverCurrent ? XolOverCurrentItems() : XolStepItems(row.keys);
        QComboBox* list = PolledList(row.control, items, box);
        // activated fires only on a user choice, so the poll's setCurrentIndex never triggers a
        // write.
        connect(list, &QComboBox::activated, this, [this, &row](int index) { ListChosen(row, index); });
        grid->addWidget(new QLabel(row.label, box), line, 0);
        grid->addWidget(list, line++, 1);
        break;
    }
    case XolRow::Bit: {
        auto* check = new QCheckBox(row.label, box);
        check->setObjectName(row.control);
        connect(check, &QCheckBox::clicked, this, [this, &row](bool on) { BitClicked(row, on); });
        grid->addWidget(check, line++, 0, 1, 2);
        break;
    }
    case XolRow::Feedback:
        AddFeedbackLists(grid, line, box);
        break;
    case XolRow::Leds:
        for (int bit = 0; bit < 16; ++bit) {
            auto* led = new LedIndicator(box);
            // The row's control name holds a placeholder filled with the bit number, giving one
            // object name per LED. ShowRow finds each LED by that same name.
            led->setObjectName(row.control.arg(bit));
            grid->addWidget(led, line, 0);
            // A bit without a label gets an empty one.
            grid->addWidget(new QLabel(row.bitLabels.value(bit), box), line++, 1);
        }
        break;
    }
}

void TFormXOLDirCMD::AddFeedbackLists(QGridLayout* grid, int& line, QWidget* box)
{
    const auto add = [&](const char* name, const char* label, const QStringList& items) {
        QComboBox* list = PolledList(QString::fromLatin1(name), items, box);
        connect(list, &QComboBox::activated, this, &TFormXOLDirCMD::WriteFeedbackSettings);
        auto* caption = new QLabel(QString::fromLatin1(label), box);
        grid->addWidget(caption, line, 0);
        grid->addWidget(list, line++, 1);
        // The label is returned along with the list so the error list's label can be hidden with
        // it.
        return std::pair{list, caption};
    };
    FDB_CTRL = add("FDB_CTRL", "Feedback Type:", XolFeedbackTypeItems()).first;
    std::tie(FDB_SET_ERR, FDB_SET_ERR_LABEL) = add("FDB_SET_ERR", "Feedback Error:", XolFeedbackErrorItems());
    FDB_SET_OPT2 = add("FDB_SET_OPT2", "Calibration Moment:", XolCalibrationMomentItems()).first;
    FDBSET_SENS = add("FDBSET_SENS", "Feedback Sensor:", XolFeedbackSensorItems()).first;
    FDB_SET_OPT1 = add("FDB_SET_OPT1", "Calibration Options:", XolCalibrationKindItems()).first;
    FDB_SET_T_SPEED_EN = Named(new QCheckBox(QStringLiteral("Torque Limit Speed Enable:"), box), "FDB_SET_T_SPEED_EN");
    FDB_SET_T_SPEED_EN->setLayoutDirection(Qt::RightToLeft);
    // Hidden until a poll decodes torque control. The checkbox is shown only then.
    FDB_SET_T_SPEED_EN->setVisible(false);
    connect(FDB_SET_T_SPEED_EN, &QCheckBox::clicked, this, &TFormXOLDirCMD::WriteFeedbackSettings);
    grid->addWidget(FDB_SET_T_SPEED_EN, line++, 0, 1, 2, Qt::AlignLeft);
}

// command runs only while the LinkForCommand is open. If it does not open, the failure is reported
// and command is never run.
template <class Command> bool TFormXOLDirCMD::OnLink(Command&& command)
{
    LinkForCommand link;
    if (!link.Ok()) {
        Fail(LinkOpenFailureText());
        return false;
    }
    command();
    return true;
}

void TFormXOLDirCMD::OnShown()
{
    PlaceAtScreenEdges(this, Qt::RightEdge, ScreenPart::Whole, AlongEdge::Kept);
    // Polling starts on showing only when the terminal reports online. Otherwise Refresh Data
    // stays unticked until the user ticks it.
    if (XolTerminalOnline()) {
        ONLINE->setChecked(true);
        SetPolling(true);
    }
}

void TFormXOLDirCMD::ONLINEClick()
{
    SetPolling(ONLINE->isChecked());
}

void TFormXOLDirCMD::Timer1Timer()
{
    // Stopped first, so a slow poll, or one that shows an error box, cannot overlap with the next
    // tick.
    Timer1->stop();
    if (PollXolStatus())
        Timer1->start();
    else
        ONLINE->setChecked(false);
}

bool TFormXOLDirCMD::PollXolStatus()
{
    const int page = PageControl1->currentIndex();
    // With no motor tab selected there is nothing to read. Returning true keeps the cycle running.
    if (page < 0 || page >= int(SubPages.size()))
        return true;
    // One link serves every read of this poll.
    LinkForCommand link;
    if (!link.Ok()) {
        Fail(kUnableRead);
        return false;
    }
    for (const XolRegRow& row : XolPageRows(page, SubPages[size_t(page)]->currentIndex())) {
        if (Dropped(row))
            continue;
        // The first failed read ends the poll, and the rest of the rows are not read.
        if (!ShowRow(row)) {
            Fail(kUnableRead);
            return false;
        }
    }
    return true;
}

bool TFormXOLDirCMD::Dropped(const XolRegRow& row) const
{
    if (row.kind == XolRow::Feedback) {
        // The Feedback row drives all five feedback lists and the torque check box. If any of the
        // five is open, the whole row is skipped.
        for (const QComboBox* list : {FDB_CTRL, FDB_SET_ERR, FDB_SET_OPT2, FDBSET_SENS, FDB_SET_OPT1})
            if (m_dropped.contains(list))
                return true;
        return false;
    }
    // Only list kinds can be dropped. Fields, check boxes and LEDs are always refreshed.
    if (row.kind != XolRow::OverCurrent && row.kind != XolRow::StepList)
        return false;
    return m_dropped.contains(findChild<QComboBox*>(row.control));
}

bool TFormXOLDirCMD::ShowRow(const XolRegRow& row)
{
    uint32_t value = 0;
    // Reads row.count registers into one 32-bit value.
    if (ReadXolRegs(row.reg, row.count, value) != 0)
        return false;
    switch (row.kind) {
    case XolRow::Edit:
    case XolRow::Shown:
    case XolRow::HexEdit:
    case XolRow::HexShown:
        if (auto* field = findChild<QLineEdit*>(row.control))
            field->setText(XolValueText(row, value));
        break;
    case XolRow::OverCurrent:
        if (auto* list = findChild<QComboBox*>(row.control)) {
            const QSignalBlocker block(list);
            list->setCurrentIndex(XolOverCurrentIndex(value));
        }
        break;
    case XolRow::StepList:
        if (auto* list = findChild<QComboBox*>(row.control)) {
            // Step lists match only the low 16 bits of the value against the row's keys. The index
            // is set only when it differs, leaving a matching selection untouched.
            const int index = FindKeyIndex(row.keys, int(value & 0xFFFF));
            if (list->currentIndex() != index) {
                const QSignalBlocker block(list);
                list->setCurrentIndex(index);
            }
        }
        break;
    case XolRow::Bit:
        if (auto* check = findChild<QCheckBox*>(row.control)) {
            const QSignalBlocker block(check);
            // Shows bit row.bit of the register. For example, bit 3 of 0x0008 ticks the box.
            check->setChecked((value >> row.bit) & 1u);
        }
        break;
    case XolRow::Feedback:
        // Only the low 16 bits of the register are decoded.
        ShowFeedbackSettings(uint16_t(value));
        break;
    case XolRow::Leds:
        for (int bit = 0; bit < 16; ++bit)
            if (auto* led = findChild<LedIndicator*>(row.control.arg(bit)))
                SetLedState(((value >> bit) & 1u) != 0, led);
        break;
    }
    return true;
}

void TFormXOLDirCMD::ShowFeedbackSettings(uint16_t word)
{
    const XolFeedbackView view = DecodeFeedbackSettings(word);
    // All six controls are blocked so the redisplay emits no change signals from any of them.
    const QSignalBlocker b1(FDB_CTRL), b2(FDB_SET_ERR), b3(FDB_SET_OPT2), b4(FDBSET_SENS), b5(FDB_SET_OPT1),
        b6(FDB_SET_T_SPEED_EN);
    FDB_CTRL->setCurrentIndex(view.type);
    FDB_SET_ERR->setCurrentIndex(view.error);
    // The error list and its label are hidden together, following view.errorShown.
    FDB_SET_ERR->setVisible(view.errorShown);
    FDB_SET_ERR_LABEL->setVisible(view.errorShown);
    FDB_SET_T_SPEED_EN->setVisible(view.torqueLimitShown);
    FDB_SET_T_SPEED_EN->setChecked(view.torqueLimit);
    FDB_SET_OPT2->setCurrentIndex(view.calibrationMoment);
    FDBSET_SENS->setCurrentIndex(view.sensor);
    FDB_SET_OPT1->setCurrentIndex(view.calibrationKind);
}

void TFormXOLDirCMD::ListChosen(const XolRegRow& row, int index)
{
    // Ignores the -1 index of a list with nothing chosen.
    if (index < 0)
        return;
    // A step list writes the key behind the chosen item. Any other list writes the index itself,
    // so the third over-current item writes 2.
    const uint32_t value = row.kind == XolRow::StepList ? uint32_t(row.keys[index].key) : uint32_t(index);
    OnLink([&] {
        if (WriteXolRegs(row.reg, 1, value) != 0)
            Fail(kUnableWrite);
    });
}

void TFormXOLDirCMD::BitClicked(const XolRegRow& row, bool on)
{
    OnLink([&] {
        // ChangeXolBit reads the register first, so clicking one bit leaves the others as the
        // board holds them.
        const XolBitResult result = ChangeXolBit(row.reg, row.bit, on);
        if (result == XolBitResult::ReadFailed)
            Fail(kUnableRead);
        else if (result == XolBitResult::WriteFailed)
            Fail(kUnableWrite);
    });
}

void TFormXOLDirCMD::WriteFeedbackSettings()
{
    // The full set of six choices is sent at once, whichever control changed. A list with nothing
    // chosen gives -1, which EncodeFeedbackSettings treats as keeping the board's bits.
    XolFeedbackChoice choice;
    choice.type = FDB_CTRL->currentIndex();
    choice.error = FDB_SET_ERR->currentIndex();
    choice.torqueLimit = FDB_SET_T_SPEED_EN->isChecked();
    choice.calibrationMoment = FDB_SET_OPT2->currentIndex();
    choice.sensor = FDBSET_SENS->currentIndex();
    choice.calibrationKind = FDB_SET_OPT1->currentIndex();
    OnLink([&] {
        const XolBitResult result = WriteXolFeedbackSettings(choice);
        if (result == XolBitResult::ReadFailed)
            Fail(kUnableRead);
        else if (result == XolBitResult::WriteFailed)
            Fail(kUnableWrite);
    });
}

void TFormXOLDirCMD::MoveClick(int motorPage)
{
    const MotorCommands& m = Motors[size_t(motorPage)];
    // go 1 starts a move, while StopClick sends go 0 with the stop codes.
    SendCommand(m.moveType, m.moveSteps, XolMoveTypes(), 1);
}

void TFormXOLDirCMD::StopClick(int motorPage)
{
    const MotorCommands& m = Motors[size_t(motorPage)];
    SendCommand(m.stopType, m.stopSteps, XolStopTypes(motorPage), 0);
}

void TFormXOLDirCMD::SendCommand(QComboBox* type, QLineEdit* steps, const std::vector<XolCodeItem>& codes, uint16_t go)
{
    const bool move = go == 1;
    // An item without a code of its own (M1's empty last stop item) counts as
    // no choice.
    const int item = type->currentIndex();
    if (item < 0 || item >= int(codes.size())) {
        ShowMessage(move ? QStringLiteral("Select a movement type first!") : QStringLiteral("Select a stop type first!"),
                    kCaptionMessage, MsgIcon::Warning);
        return;
    }
    // Anything that is not a whole number in the 32-bit signed range is refused before the link is
    // opened.
    const std::optional<int32_t> value = ParseXolSteps(steps->text());
    if (!value) {
        ShowMessage(move ? QStringLiteral("Steps/Position must be a whole number!")
                         : QStringLiteral("Steps must be a whole number!"),
                    kCaptionMessage, MsgIcon::Warning);
        // Focus returns to the rejected field so the user can correct it.
        steps->setFocus();
        return;
    }
    OnLink([&] {
        if (SendXolMotorCommand(codes[size_t(item)].code, *value, go) != 0)
            Fail(kUnableSend);
    });
}

void TFormXOLDirCMD::AlarmResetClick(int motorPage)
{
    OnLink([&] {
        // Alarms are reset through the control register of this motor's drive.
        if (ResetXolAlarms(XolDriveRegistersOf(motorPage).control) != 0)
            Fail(QStringLiteral("Unable to reset alarms!"));
    });
}

bool TFormXOLDirCMD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only fields of the editable kinds are in m_editRows. A missing entry gives nullptr, and
        // such events go on to the base class.
        if (const XolRegRow* row = m_editRows.value(watched)) {
            auto* field = static_cast<QWidget*>(watched);
            OnLink([&] { EditRegisterValue(field, row->reg, row->count); });
            // The double-click is consumed so the field itself does not handle it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
