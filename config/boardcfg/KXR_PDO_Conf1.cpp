/*
 * Runs the PDO window. Two list groups (TX and RX) with buttons, double-click and context menus
 * all lead to Enable, Disable or Change for a PdoKind. These act on the selected row's entry in
 * the PdoFamily tables for PdoChannel, and then RefreshPdoLists rebuilds both lists. FormShow
 * copies the record's stored set into the radios, and clicking a radio applies that set to the
 * tables at once. Change passes the entry to the edit dialog through its widgets and PdoCobId.
 * Accept, reject and window close all pass FormClose, which blocks on a COB-ID conflict and
 * otherwise stores the ticked set.
 */
#include "config/boardcfg/KXR_PDO_Conf1.h"

#include "config/boardcfg/ConfigRecord.h"
#include "config/boardcfg/KXR_CobIds_Conf1.h"
#include "platform/Named.h"
#include "platform/UiService.h"
#include "platform/TextFile.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QLineEdit>
#include <QVBoxLayout>

// The window instance the rest of the program uses; it is null until something assigns it.
TKXR_PDO_Conf* KXR_PDO_Conf = nullptr;

namespace {

void Tell(const QString& text)
{
    ShowMessage(text, kCaptionMessage, MsgIcon::Information);
}

// Any channel other than 1 maps to the channel 0 field of the KXR record.
const char* SetField(int channel)
{
    return channel == 1 ? "PDO_SET_CH1" : "PDO_SET_CH0";
}

// One label per column over the list lines "%03d : %03Xh : %d : %-32s : %s",
// each as wide as its column in the list's fixed font.
QWidget* ColumnLabels(QWidget* parent)
{
    struct Column {
        const char* caption;
        int chars; // up to the next column
    };
    // Widths follow the line format: "%03d : " is 6 characters, "%03Xh : " is 7, a one-digit
    // length with " : " is 4, and the 32-wide description plus " : " is 35. Each label therefore
    // sits over its column.
    constexpr Column kColumns[] = {{"Nr.", 6}, {"Cob-Id", 7}, {"Len", 4}, {"Description", 35}, {"Status", 8}};
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The width of '0' serves as the width of every character, because the list uses the same
    // fixed-pitch system font.
    const int charWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
    for (const Column& c : kColumns) {
        auto* label = new QLabel(QString::fromLatin1(c.caption), row);
        label->setFont(font);
        label->setFixedWidth(c.chars * charWidth);
        layout->addWidget(label);
    }
    layout->addStretch();
    return row;
}

} // namespace

TKXR_PDO_Conf::TKXR_PDO_Conf(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KXR_PDO_Conf"));
    setModal(true);
    // The widgets are built in BuildContents, and each public entry point calls EnsureContents
    // before it touches them.
    StartContents([this] { BuildContents(); });
}

void TKXR_PDO_Conf::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    // Button roles per group: TX uses BitBtn3 Change, BitBtn1 Enable and BitBtn5 Disable; RX uses
    // BitBtn6 Change, BitBtn7 Enable and BitBtn4 Disable. The click handlers below depend on this
    // pairing.
    GroupBox1 = ListGroup(QStringLiteral("Transmit PDOs"), TPDO_List, "TPDO_List", BitBtn3, "BitBtn3", BitBtn1,
                          "BitBtn1", BitBtn5, "BitBtn5");
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2 = ListGroup(QStringLiteral("Receive PDOs"), RPDO_List, "RPDO_List", BitBtn6, "BitBtn6", BitBtn7,
                          "BitBtn7", BitBtn4, "BitBtn4");
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);

    GroupBox3 = Named(new QGroupBox(QStringLiteral("Enable Built-in PDOs"), this), "GroupBox3");
    auto* sets = new QHBoxLayout(GroupBox3);
    EN_CAM_PDO = Named(new QRadioButton(QStringLiteral("ZUNA Electronic CAM PDOs"), GroupBox3), "EN_CAM_PDO");
    EN_DIR_CMD_PDO = Named(new QRadioButton(QStringLiteral("ZUNA Drives Direct Command && Info PDOs"), GroupBox3),
                           "EN_DIR_CMD_PDO");
    EN_NONE = Named(new QRadioButton(QStringLiteral("None"), GroupBox3), "EN_NONE");
    for (QRadioButton* r : {EN_CAM_PDO, EN_DIR_CMD_PDO, EN_NONE})
        sets->addWidget(r);
    // This is the starting state only; FormShow replaces it with the record's stored set each time
    // the window is shown.
    EN_NONE->setChecked(true);
    layout->addWidget(GroupBox3);

    BitBtn2 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn2");
    layout->addWidget(BitBtn2, 0, Qt::AlignRight);

    PopupMenu1 = ListMenu(TPDO_List, PdoKind::Tx);
    PopupMenu2 = ListMenu(RPDO_List, PdoKind::Rx);
    connect(BitBtn1, &QPushButton::clicked, this, &TKXR_PDO_Conf::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TKXR_PDO_Conf::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TKXR_PDO_Conf::BitBtn5Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TKXR_PDO_Conf::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TKXR_PDO_Conf::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TKXR_PDO_Conf::BitBtn7Click);
    // A double-click on a line opens the same Change path as the group's Change button.
    connect(TPDO_List, &QListWidget::itemDoubleClicked, this, &TKXR_PDO_Conf::BitBtn3Click);
    connect(RPDO_List, &QListWidget::itemDoubleClicked, this, &TKXR_PDO_Conf::BitBtn6Click);
    // These handlers are on clicked, so only a user's choice applies a set to the tables, not a
    // programmatic setChecked.
    connect(EN_NONE, &QRadioButton::clicked, this, &TKXR_PDO_Conf::EN_NONEClick);
    connect(EN_DIR_CMD_PDO, &QRadioButton::clicked, this, &TKXR_PDO_Conf::EN_DIR_CMD_PDOClick);
    connect(EN_CAM_PDO, &QRadioButton::clicked, this, &TKXR_PDO_Conf::EN_CAM_PDOClick);
    // OK goes through accept() into the overridden done(), so the conflict check can still keep
    // the window open.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

QGroupBox* TKXR_PDO_Conf::ListGroup(const QString& title, QListWidget*& list, const char* listName,
                                    QPushButton*& change, const char* changeName, QPushButton*& enable,
                                    const char* enableName, QPushButton*& disable, const char* disableName)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(ColumnLabels(group));
    list = Named(new QListWidget(group), listName);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setMinimumSize(560, 150);
    // The list emits customContextMenuRequested, which ListMenu turns into the popup.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    change = Named(new QPushButton(QStringLiteral("Change"), group), changeName);
    enable = Named(new QPushButton(QStringLiteral("Enable"), group), enableName);
    disable = Named(new QPushButton(QStringLiteral("Disable"), group), disableName);
    buttons->addWidget(change);
    buttons->addWidget(enable);
    buttons->addWidget(disable);
    buttons->addStretch();
    layout->addLayout(buttons);
    return group;
}

QMenu* TKXR_PDO_Conf::ListMenu(QListWidget* list, PdoKind kind)
{
    auto* menu = new QMenu(list);
    const bool tx = kind == PdoKind::Tx;
    Named(menu->addAction(QStringLiteral("Enable")), tx ? "Enable1" : "Enable2");
    Named(menu->addAction(QStringLiteral("Disable")), tx ? "Disable1" : "Disable2");
    Named(menu->addAction(QStringLiteral("Change")), tx ? "Change1" : "Change2");
    // The indices below follow the addAction order: Enable, Disable, Change.
    const QList<QAction*> actions = menu->actions();
    connect(actions[0], &QAction::triggered, this, [this, kind] { Enable(kind); });
    connect(actions[1], &QAction::triggered, this, [this, kind] { Disable(kind); });
    connect(actions[2], &QAction::triggered, this, [this, kind] { Change(kind); });
    // The request position is relative to the list's viewport, so it is mapped from there to
    // screen coordinates.
    connect(list, &QWidget::customContextMenuRequested, menu,
            [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    return menu;
}

PdoTableSet TKXR_PDO_Conf::Tables() const
{
    // These are the family's static built-in tables, not the PdoTables globals, so edits here go
    // straight into that storage.
    return FamilyPdoTables(PdoFamily);
}

bool TKXR_PDO_Conf::BuiltInGroupShown() const
{
    return PdoFamily == ConfigFamily::Kxr;
}

void TKXR_PDO_Conf::OnShown()
{
    FormShow();
}

void TKXR_PDO_Conf::FormShow()
{
    EnsureContents();
    // The built-in set group is only offered for the KXR family; other families show no radios.
    GroupBox3->setVisible(BuiltInGroupShown());
    {
        // The radios' signals are blocked while their state is set from the record, so showing the
        // stored set emits nothing.
        const QSignalBlocker a(EN_NONE), b(EN_DIR_CMD_PDO), c(EN_CAM_PDO);
        // Outside KXR this reads as none. A stored value other than direct command or CAM also
        // ends up with None ticked.
        const int64_t set = BuiltInGroupShown() ? KxrConfigRecord.Get(SetField(PdoChannel)) : kRecordSetNone;
        EN_DIR_CMD_PDO->setChecked(set == kRecordSetDirectCommand);
        EN_CAM_PDO->setChecked(set == kRecordSetCam);
        EN_NONE->setChecked(set != kRecordSetDirectCommand && set != kRecordSetCam);
    }
    // The XOL channel 0 is titled "Channel 2", matching the "Can2" text of its entries; QMZ has a
    // single fixed title.
    if (PdoFamily == ConfigFamily::Qmz)
        setWindowTitle(QStringLiteral("QMZCAN PDOs Configuration"));
    else if (PdoFamily == ConfigFamily::Xol && PdoChannel == 0)
        setWindowTitle(QStringLiteral("PDOs Configuration CAN Channel 2"));
    else
        setWindowTitle(QStringLiteral("PDOs Configuration CAN Channel ") + QString::number(PdoChannel));
    RefreshPdoLists();
    // Row 0 is preselected in each list, so Enable, Disable and Change have a target right after
    // showing.
    TPDO_List->setCurrentRow(0);
    RPDO_List->setCurrentRow(0);
}

void TKXR_PDO_Conf::RefreshPdoLists()
{
    EnsureContents();
    const PdoTableSet t = Tables();
    for (const bool tx : {true, false}) {
        QListWidget* list = tx ? TPDO_List : RPDO_List;
        // clear() loses the current row and the scroll position, so both are saved and restored
        // around the rebuild.
        const int row = list->currentRow();
        const int top = list->verticalScrollBar()->value();
        list->clear();
        list->addItems(tx ? PdoListLines(t.Tx(PdoChannel), t.TxCount(PdoChannel))
                          : PdoListLines(t.Rx(PdoChannel), t.RxCount(PdoChannel)));
        list->setCurrentRow(row);
        list->verticalScrollBar()->setValue(top);
    }
}

PdoEntry* TKXR_PDO_Conf::Selected(PdoKind kind) const
{
    const bool tx = kind == PdoKind::Tx;
    const QListWidget* list = tx ? TPDO_List : RPDO_List;
    const int row = list->currentRow();
    const PdoTableSet t = Tables();
    const int count = tx ? t.TxCount(PdoChannel) : t.RxCount(PdoChannel);
    PdoEntry* table = tx ? t.Tx(PdoChannel) : t.Rx(PdoChannel);
    // A row counts only when it lies within the table's entry count and its item is selected. The
    // row index equals the entry index because RefreshPdoLists writes one line per entry in table
    // order.
    if (!table || row < 0 || row >= count || !list->item(row)->isSelected()) {
        Tell(tx ? QStringLiteral("Select a TX PDO first!") : QStringLiteral("Select a RX PDO first!"));
        return nullptr;
    }
    // The pointer goes into the static family table, so writes through it change the stored entry.
    return &table[row];
}

void TKXR_PDO_Conf::Enable(PdoKind kind)
{
    EnsureContents();
    PdoEntry* e = Selected(kind);
    if (!e)
        return;
    // A user entry still without a COB-ID (0) cannot be enabled until Change gives it one.
    if (!PdoMayBeEnabled(*e)) {
        Tell(kPdoNoCobIdText);
        return;
    }
    e->Enabled = 1;
    RefreshPdoLists();
}

void TKXR_PDO_Conf::Disable(PdoKind kind)
{
    EnsureContents();
    PdoEntry* e = Selected(kind);
    if (!e)
        return;
    e->Enabled = 0;
    RefreshPdoLists();
}

void TKXR_PDO_Conf::Change(PdoKind kind)
{
    EnsureContents();
    PdoEntry* e = Selected(kind);
    if (!e)
        return;
    // While a built-in set is ticked, built-in entries may only be enabled or disabled. With None
    // ticked, any entry can be edited; outside KXR, None is always ticked.
    if (!EN_NONE->isChecked() && e->BuiltInSet != kPdoUserEntry) {
        Tell(QStringLiteral("Built-in PDOs cannot be changed (only enabled or disabled)!"));
        return;
    }
    // Without the shared edit dialog, Change does nothing.
    TKXR_CobIds_Conf* edit = KXR_CobIds_Conf;
    if (!edit)
        return;
    edit->EnsureContents();
    const bool tx = kind == PdoKind::Tx;
    edit->PDO_Desc->setText(FromAnsi(QByteArray::fromStdString(PdoDescription(*e))));
    // The length is clamped to 8 so the spin box starts at a valid data length even for a larger
    // stored value.
    edit->PDO_Len->setValue(int(std::min<uint32_t>(e->Length, 8)));
    edit->PDO_TType->setValue(e->TransmissionType);
    edit->PDO_ETimer->setValue(tx ? e->EventTimer : 0);
    // The event timer applies to transmit PDOs only, so for RX it is shown as 0 and cannot be
    // edited.
    edit->PDO_ETimer->setEnabled(tx);
    // The dialog reads PdoCobId to preselect the entry's own COB-ID and writes the chosen one back
    // on OK.
    PdoCobId = e->CobId;
    // Any result other than Accepted leaves the entry unchanged.
    if (edit->exec() != QDialog::Accepted)
        return;
    SetPdoDescription(*e, ToAnsi(edit->PDO_Desc->text()).toStdString());
    e->Length = uint32_t(edit->PDO_Len->value());
    e->CobId = PdoCobId;
    e->TransmissionType = uint16_t(edit->PDO_TType->value());
    // RX entries always get event timer 0, whatever the spin box holds.
    e->EventTimer = tx ? uint16_t(edit->PDO_ETimer->value()) : 0;
    RefreshPdoLists();
}

void TKXR_PDO_Conf::BitBtn1Click() { Enable(PdoKind::Tx); }
void TKXR_PDO_Conf::BitBtn5Click() { Disable(PdoKind::Tx); }
void TKXR_PDO_Conf::BitBtn3Click() { Change(PdoKind::Tx); }
void TKXR_PDO_Conf::BitBtn7Click() { Enable(PdoKind::Rx); }
void TKXR_PDO_Conf::BitBtn4Click() { Disable(PdoKind::Rx); }
void TKXR_PDO_Conf::BitBtn6Click() { Change(PdoKind::Rx); }

void TKXR_PDO_Conf::ChooseSet(uint8_t recordCode)
{
    EnsureContents();
    // Outside KXR, a set choice touches no table.
    if (!BuiltInGroupShown())
        return;
    ApplyBuiltInSet(Tables(), PdoChannel, recordCode);
    RefreshPdoLists();
}

void TKXR_PDO_Conf::EN_NONEClick() { ChooseSet(kRecordSetNone); }
void TKXR_PDO_Conf::EN_DIR_CMD_PDOClick() { ChooseSet(kRecordSetDirectCommand); }
void TKXR_PDO_Conf::EN_CAM_PDOClick() { ChooseSet(kRecordSetCam); }

uint8_t TKXR_PDO_Conf::TickedSet() const
{
    // Direct command is tested first; with none of the two sets checked, the result is none.
    if (EN_DIR_CMD_PDO->isChecked())
        return kRecordSetDirectCommand;
    if (EN_CAM_PDO->isChecked())
        return kRecordSetCam;
    return kRecordSetNone;
}

bool TKXR_PDO_Conf::FormClose()
{
    EnsureContents();
    // The check walks the enabled entries of this channel only. On a conflict the message names
    // both PDOs and the window stays open.
    if (const std::optional<CobIdConflict> conflict = FindCobIdConflict(Tables(), PdoChannel)) {
        ShowMessage(CobIdConflictText(*conflict), kCaptionMessage, MsgIcon::Error);
        return false;
    }
    // The set is stored only for KXR and only after the tables pass the check.
    if (BuiltInGroupShown())
        KxrConfigRecord.Set(SetField(PdoChannel), TickedSet());
    return true;
}

void TKXR_PDO_Conf::done(int result)
{
    // Without a conflict free, neither accept nor reject closes the dialog.
    if (FormClose())
        QDialog::done(result);
}

void TKXR_PDO_Conf::closeEvent(QCloseEvent* event)
{
    // A conflict keeps the window open; otherwise the close ends in done(), which stores the set.
    if (FormClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}
