/*
 * Builds and runs the dialog that edits one CANopen gateway object: hex index and subindex fields,
 * a node id held by an up-down with a typed edit beside it, length and data-type lists, and a
 * description. The controls come from BuildContents through StartContents, and the public methods
 * call EnsureContents before using them. SetDefinition loads an object into the controls and
 * Definition reads them back into a GatewayObject. accept refuses to close while the index or
 * subindex is not valid hex. Zuna Obj opens the CANObjZuna list and copies the chosen drive
 * object's fields in.
 */
#include "config/gateway/CANGWObj.h"

#include "config/gateway/CANObjZuna.h"
#include "config/gateway/DriveObjects.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/WindowFit.h"
#include "platform/UiService.h"
#include "platform/UpDown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TCANGWObj* CANGWObj = nullptr;

namespace {

// The data-type list is filled in this order, so list item i is type value i in a GatewayObject.
const char* const kTypeNames[kGatewayTypeCount] = {"Sint", "Usint", "Int", "Uint", "Dint", "Real"};
// The length list's items in order: Definition maps an item to bytes through it, and LengthItem
// maps bytes back.
const uint32_t kLengths[] = {1, 2, 4};

QLineEdit* HexEdit(QWidget* parent, const char* name, int digits)
{
    auto* edit = Named(new QLineEdit(parent), name);
    // With digits 4, one to four hex digits of either case are accepted; an empty edit is not
    // acceptable input.
    const QString pattern = QStringLiteral("[0-9A-Fa-f]{1,%1}").arg(digits);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaximumWidth(70);
    return edit;
}

int LengthItem(uint32_t length)
{
    for (int i = 0; i < 3; ++i)
        if (kLengths[i] == length)
            return i;
    // A length not in the list selects item 0, so a length of 3 shows as 1 byte.
    return 0;
}

} // namespace

TCANGWObj::TCANGWObj(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("CANGWObj"));
    setWindowTitle(QStringLiteral("CANopen Object Definition"));
    StartContents([this] { BuildContents(); });
}

void TCANGWObj::BuildContents()
{
    DevObjIdx = HexEdit(this, "DevObjIdx", 4);
    DevObjSub = HexEdit(this, "DevObjSub", 2);
    Edit1 = Named(new QLineEdit(this), "Edit1");
    Edit1->setValidator(new QIntValidator(1, 127, Edit1));
    Edit1->setMaximumWidth(50);
    // The typed id is taken when editing ends, not on each keystroke.
    connect(Edit1, &QLineEdit::editingFinished, this, &TCANGWObj::TakeTypedNodeId);
    DevId = Named(new UpDown(this), "DevId");
    DevId->SetRange(1, 127);
    DevId->SetAssociate(Edit1);
    DevId->SetPosition(1);
    DevObjLen = Named(new QComboBox(this), "DevObjLen");
    DevObjLen->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
    // No item is chosen yet: FormShow picks the first one, unless SetDefinition has already set
    // one.
    DevObjLen->setCurrentIndex(-1);
    DevObjDType = Named(new QComboBox(this), "DevObjDType");
    for (const char* type : kTypeNames)
        DevObjDType->addItem(QString::fromLatin1(type));
    DevObjDType->setCurrentIndex(-1);
    DevObjDesc = Named(new QLineEdit(this), "DevObjDesc");
    DevObjDesc->setMaxLength(kGatewayDescriptionTyped);
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Zuna Obj"), this), "BitBtn3");
    BitBtn3->setToolTip(QStringLiteral("Press to show a list of predefined ZUNA CANopen objects"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    const auto label = [&](int row, const char* text) { grid->addWidget(new QLabel(QString::fromLatin1(text), this), row, 0); };
    label(0, "Object Index:");
    grid->addWidget(DevObjIdx, 0, 1);
    label(1, "Object Sub Index:");
    grid->addWidget(DevObjSub, 1, 1);
    label(2, "Device NodeId:");
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(0);
    idRow->addWidget(Edit1);
    idRow->addWidget(DevId);
    idRow->addStretch();
    grid->addLayout(idRow, 2, 1);
    label(3, "Length:");
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(DevObjLen);
    lengthRow->addWidget(new QLabel(QStringLiteral("Bytes"), this));
    lengthRow->addStretch();
    grid->addLayout(lengthRow, 3, 1);
    label(4, "Data Type:");
    grid->addWidget(DevObjDType, 4, 1);
    label(5, "Description:");
    grid->addWidget(DevObjDesc, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    KeepTitleWhole(this);

    // OK goes through this class's accept, which checks the fields first; Cancel closes without
    // any check.
    connect(BitBtn1, &QPushButton::clicked, this, &TCANGWObj::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TCANGWObj::BitBtn3Click);
}

void TCANGWObj::OnShown()
{
    FormShow();
    CentreOnOwner(this);
}

void TCANGWObj::FormShow()
{
    EnsureContents();
    // Only an empty selection is filled in, so values kept from an earlier use survive a new
    // showing.
    if (DevObjLen->currentIndex() < 0)
        DevObjLen->setCurrentIndex(0);
    if (DevObjDType->currentIndex() < 0)
        DevObjDType->setCurrentIndex(0);
}

// A node id typed into the edit moves the up-down; an empty edit shows its position again.
void TCANGWObj::TakeTypedNodeId()
{
    bool ok = false;
    const int typed = Edit1->text().toInt(&ok);
    DevId->SetPosition(ok ? typed : DevId->Position());
}

void TCANGWObj::accept()
{
    EnsureContents();
    // The typed node id is taken before the check, so a number typed without leaving the edit
    // still counts.
    TakeTypedNodeId();
    if (!DevObjIdx->hasAcceptableInput() || !DevObjSub->hasAcceptableInput()) {
        ShowMessage(QStringLiteral("Object Index and Sub Index must be hexadecimal numbers!"), kCaptionMessage,
                    MsgIcon::Warning);
        return;
    }
    QDialog::accept();
}

void TCANGWObj::SetDescription(const QString& text)
{
    // A longer description (from a file) is kept whole; typing stays limited.
    DevObjDesc->setMaxLength(std::max<int>(kGatewayDescriptionTyped, int(text.size())));
    DevObjDesc->setText(text);
}

GatewayObject TCANGWObj::Definition() const
{
    // Read from the controls, built now if need be.
    EnsureContents();
    // The index is masked to 16 bits and the subindex to 8, and text that does not convert gives
    // 0. A list with no item chosen (-1) reads as item 0.
    return MakeGatewayObject(uint32_t(DevId->Position()), DevObjIdx->text().toUInt(nullptr, 16) & 0xFFFF,
                             DevObjSub->text().toUInt(nullptr, 16) & 0xFF,
                             kLengths[std::max(0, DevObjLen->currentIndex())],
                             uint32_t(std::max(0, DevObjDType->currentIndex())), DevObjDesc->text());
}

void TCANGWObj::SetDefinition(const GatewayObject& o)
{
    EnsureContents();
    DevId->SetPosition(int(o.node));
    DevObjIdx->setText(QString::asprintf("%04X", o.index & 0xFFFF));
    DevObjSub->setText(QString::asprintf("%02X", o.subindex & 0xFF));
    DevObjLen->setCurrentIndex(LengthItem(o.length));
    // A type outside the table shows as the first type.
    DevObjDType->setCurrentIndex(o.type < uint32_t(kGatewayTypeCount) ? int(o.type) : 0);
    SetDescription(o.Description());
}

void TCANGWObj::BitBtn3Click()
{
    EnsureContents();
    if (!CANObjZuna)
        return;
    CANObjZuna->PlaceBeside(this);
    // The list runs modally; cancelling it leaves every field as it was.
    if (CANObjZuna->exec() != QDialog::Accepted)
        return;
    const int row = CANObjZuna->SelectedRow();
    // A row outside the drive-object table changes nothing.
    if (row < 0 || row >= kDriveObjectCount)
        return;
    const DriveObjectDef& def = DriveObjectDefs[row];
    DevObjIdx->setText(QString::asprintf("%04X", def.index));
    DevObjSub->setText(QString::asprintf("%02X", def.subindex));
    DevObjLen->setCurrentIndex(LengthItem(def.size));
    DevObjDType->setCurrentIndex(def.type);
    SetDescription(QString::fromLatin1(def.name));
}
