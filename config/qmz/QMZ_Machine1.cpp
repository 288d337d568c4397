/*
 * A dialog that shows the models of QmzMachineTable in a combo box, with the four features of the
 * selected model in a disabled group. Every change to what is shown goes through ShowRow, which
 * keeps m_row, the combo's selection and the feature group in step. This covers showing the
 * dialog, the user picking a name and Get from QMZ. Get reads the board's machine code and turns
 * it into a row, and Set writes the code of the combo's current row.
 */
#include "config/qmz/QMZ_Machine1.h"

#include "config/qmz/QmzMachine.h"
#include "platform/Named.h"
#include "platform/WindowFit.h"
#include "platform/UiService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

TQMZ_Machine* QMZ_Machine = nullptr;

namespace {

// Items are added in code order, so an item's index is the feature code it stands for.
QComboBox* FeatureList(QWidget* parent, const char* name, const QStringList& texts)
{
    auto* list = Named(new QComboBox(parent), name);
    list->addItems(texts);
    return list;
}

// A code with no item, such as 2 in a two-item list, blanks the box with index -1; the blocker
// keeps the change from emitting index-change signals.
void SelectFeature(QComboBox* list, uint32_t code)
{
    const QSignalBlocker block(list);
    list->setCurrentIndex(code < uint32_t(list->count()) ? int(code) : -1);
}

} // namespace

TQMZ_Machine::TQMZ_Machine(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("QMZ_Machine"));
    setWindowTitle(QStringLiteral("QMZ Machine Selection"));

    Machine_Name = Named(new QComboBox(this), "Machine_Name");
    Machine_Name->addItems(QmzMachineNames());
    Machine_Name->setMinimumContentsLength(26);
    BitBtn4 = Named(new QPushButton(QStringLiteral("Get from QMZ"), this), "BitBtn4");
    BitBtn4->setToolTip(QStringLiteral("Legge Dispositivo Impostato nella QMZ"));
    BitBtn4->setAutoDefault(false);
    BitBtn5 = Named(new QPushButton(QStringLiteral("Set to QMZ"), this), "BitBtn5");
    BitBtn5->setToolTip(QStringLiteral("Imposta Dispositivo nella QMZ"));
    BitBtn5->setAutoDefault(false);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Features"), this), "GroupBox1");
    GroupBox1->setEnabled(false); // display only
    Mach_Type = FeatureList(GroupBox1, "Mach_Type", kQmzMachineTypeTexts);
    Exam_Type = FeatureList(GroupBox1, "Exam_Type", kQmzExamTexts);
    Digital_Type = FeatureList(GroupBox1, "Digital_Type", kQmzDigitalFormatTexts);
    Panel_Type = FeatureList(GroupBox1, "Panel_Type", kQmzPanelTexts);
    Label3 = Named(new QLabel(QStringLiteral("Digital Format:"), GroupBox1), "Label3");
    auto* features = new QFormLayout(GroupBox1);
    features->addRow(QStringLiteral("Machine Type:"), Mach_Type);
    features->addRow(QStringLiteral("Exams:"), Exam_Type);
    features->addRow(Label3, Digital_Type);
    features->addRow(QStringLiteral("Panel:"), Panel_Type);
    // The features keep the room of all their rows, and keep it while
    // hidden: the dialog keeps one size whichever machine, or none, is
    // selected.
    GroupBox1->setMinimumSize(GroupBox1->sizeHint());
    KeepRoomWhenHidden({GroupBox1});

    auto* nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("Machine Name:"), Machine_Name);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn4);
    buttons->addStretch();
    buttons->addWidget(BitBtn5);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated is emitted only on a user's choice and not on setCurrentIndex, so ShowRow's own
    // selection never calls back here.
    connect(Machine_Name, &QComboBox::activated, this, &TQMZ_Machine::Machine_NameChange);
    connect(BitBtn4, &QPushButton::clicked, this, &TQMZ_Machine::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TQMZ_Machine::BitBtn5Click);

    Machine_Name->setCurrentIndex(0);
    m_row = Machine_Name->currentIndex();
}

void TQMZ_Machine::OnShown()
{
    FormShow();
}

void TQMZ_Machine::FormShow() { ShowRow(Machine_Name->currentIndex()); }

void TQMZ_Machine::Machine_NameChange() { ShowRow(Machine_Name->currentIndex()); }

void TQMZ_Machine::ShowRow(int row)
{
    // An index past the end of the list is turned into -1, so the table is never read beyond the
    // shown names.
    if (row >= Machine_Name->count())
        row = -1;
    m_row = row;
    {
        const QSignalBlocker block(Machine_Name);
        Machine_Name->setCurrentIndex(row);
    }
    if (row < 0) {
        GroupBox1->hide();
        return;
    }
    // Table rows and combo items match one to one, because the names were taken from the table in
    // order up to its empty row.
    const QmzMachineDef& machine = QmzMachineTable[row];
    GroupBox1->show();
    SelectFeature(Mach_Type, machine.machineType);
    SelectFeature(Exam_Type, machine.exams);
    SelectFeature(Digital_Type, machine.digitalFormat);
    SelectFeature(Panel_Type, machine.panel);
    // Digital Format applies to digital machines only: row 2 (type 1) shows it and row 0 (type 0)
    // hides it, while the group's fixed minimum size keeps its room.
    const bool digital = machine.machineType == 1;
    Digital_Type->setVisible(digital);
    Label3->setVisible(digital);
}

void TQMZ_Machine::Tell(const QString& text, bool failure)
{
    ShowMessage(text, kCaptionMessage, failure ? MsgIcon::Error : MsgIcon::Information);
}

void TQMZ_Machine::BitBtn4Click()
{
    uint32_t code = 0;
    const QmzMachineResult result = ReadQmzMachineCode(code);
    if (result != QmzMachineResult::Done) {
        Tell(QmzMachineResultText(result, false), true);
        return;
    }
    // Code 1003 gives row 3. A code below 1000 or beyond the list gives -1, which is told and then
    // still passed on, so the dialog ends with no selection and the features hidden.
    const int row = QmzMachineRow(code, Machine_Name->count());
    if (row < 0) {
        Tell(QStringLiteral("Machine Name not valid. Possible reasons:\n\r1) Morvan IDE not updated\r\n"
                            "2) QMZ not configured"),
             true);
    }
    ShowRow(row);
}

void TQMZ_Machine::BitBtn5Click()
{
    // Set writes the combo's current row, not m_row.
    const int row = Machine_Name->currentIndex();
    if (row < 0) {
        Tell(QStringLiteral("Select a Machine Name!"), true);
        return;
    }
    const QmzMachineResult result = WriteQmzMachineCode(row);
    Tell(QmzMachineResultText(result, true), result != QmzMachineResult::Done);
}
