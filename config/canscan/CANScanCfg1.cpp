/*
 * Edits the node id and baud code read from a drive. SetValues loads them and resets the touched
 * flags; the user changes the up-down or the list, and Store accepts. The two Changed methods give
 * back only what the user touched and what differs from the loaded value.
 */
#include "config/canscan/CANScanCfg1.h"

#include "platform/Named.h"
#include "platform/WindowFit.h"
#include "platform/UpDown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCANScanCfg1* CANScanCfg1 = nullptr;

namespace {
constexpr int kFirstNodeId = 1;
// The up-down's range; SetValues writes the loaded number into the edit itself, whatever the
// up-down holds.
constexpr int kLastNodeId = 64;
} // namespace

TCANScanCfg1::TCANScanCfg1(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("CANScanCfg1"));
    setWindowTitle(QStringLiteral("Configure Device"));
    StartContents([this] { BuildContents(); });
}

void TCANScanCfg1::BuildContents()
{
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Current Configuration"), this), "GroupBox1");
    Edit1 = Named(new QLineEdit(GroupBox1), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMaximumWidth(50);
    DevNodeId = Named(new UpDown(GroupBox1), "DevNodeId");
    DevNodeId->SetRange(kFirstNodeId, kLastNodeId);
    DevNodeId->SetAssociate(Edit1);
    DevBaudRate = Named(new QComboBox(GroupBox1), "DevBaudRate");
    // The row index is the drive's baud code, 0 for 1M to 3 for 125K, the reverse of the scan
    // window's order.
    DevBaudRate->addItems({QStringLiteral("1M"), QStringLiteral("500K"), QStringLiteral("250K"), QStringLiteral("125K")});
    BitBtn1 = Named(new QPushButton(QStringLiteral("Store"), this), "BitBtn1");
    BitBtn1->setAutoDefault(false);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(new QLabel(QStringLiteral("Node Id:"), GroupBox1), 0, 0);
    auto* idRow = new QHBoxLayout;
    idRow->setSpacing(0);
    idRow->addWidget(Edit1);
    idRow->addWidget(DevNodeId);
    idRow->addStretch();
    grid->addLayout(idRow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Baud Rate:"), GroupBox1), 1, 0);
    grid->addWidget(DevBaudRate, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepTitleWhole(this);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Text set while m_loading is true does not count; once touched, the flag stays set until the
    // next SetValues.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { m_nodeIdTouched = m_nodeIdTouched || !m_loading; });
    // activated follows only the user's choice, never setCurrentIndex, so loading cannot mark the
    // baud touched.
    connect(DevBaudRate, &QComboBox::activated, this, [this] { m_baudTouched = true; });
}

void TCANScanCfg1::SetValues(int nodeId, int baud)
{
    EnsureContents();
    m_loading = true;
    m_nodeId = nodeId;
    m_baud = baud;
    m_nodeIdTouched = false;
    m_baudTouched = false;
    DevNodeId->SetPosition(nodeId);
    Edit1->setText(QString::number(nodeId));
    // Example: a code of 5 shows 5 as placeholder text with no entry selected; ChangedBaud stays
    // empty until the user picks an entry.
    const bool shown = baud >= 0 && baud < DevBaudRate->count();
    DevBaudRate->setPlaceholderText(shown ? QString() : QString::number(baud));
    DevBaudRate->setCurrentIndex(shown ? baud : -1);
    m_loading = false;
}

std::optional<int> TCANScanCfg1::ChangedNodeId() const
{
    // Read from the controls, built now if need be.
    EnsureContents();
    // Example: loaded as 5, moved to 6 and back to 5 gives no change.
    if (!m_nodeIdTouched || DevNodeId->Position() == m_nodeId)
        return std::nullopt;
    return DevNodeId->Position();
}

std::optional<int> TCANScanCfg1::ChangedBaud() const
{
    // Read from the controls, built now if need be.
    EnsureContents();
    const int index = DevBaudRate->currentIndex();
    if (!m_baudTouched || index < 0 || index == m_baud)
        return std::nullopt;
    return index;
}
