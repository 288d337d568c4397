/*
 * Shows a modal, stay-on-top dialog listing the COB-IDs that are free for one PDO entry. The list
 * is chosen from the family, channel and current COB-ID held in PdoFamily, PdoChannel and
 * PdoCobId. Each showing rebuilds the list and may preselect a line. OK stores the COB-ID of the
 * selected line back into PdoCobId and accepts the dialog.
 */
#include "config/boardcfg/KXR_CobIds_Conf1.h"

#include "config/boardcfg/PdoChecks.h"
#include "config/boardcfg/PdoTables.h"
#include "platform/Named.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

TKXR_CobIds_Conf* KXR_CobIds_Conf = nullptr;

namespace {

// Builds a named spin box from 0 to max, with the suffix shown after a space, as in "8 Bytes".
QSpinBox* Spin(QWidget* parent, const char* name, int max, const QString& suffix, bool typing)
{
    auto* spin = Named(new QSpinBox(parent), name);
    spin->setRange(0, max);
    if (!suffix.isEmpty())
        spin->setSuffix(QLatin1Char(' ') + suffix);
    // Typing off: the arrows step it, its text takes no keys.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(!typing);
    return spin;
}

} // namespace

TKXR_CobIds_Conf::TKXR_CobIds_Conf(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("KXR_CobIds_Conf"));
    setWindowTitle(QStringLiteral("PDO Configuration"));
    setModal(true);
    StartContents([this] { BuildContents(); });
}

void TKXR_CobIds_Conf::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Available Cob Ids:"), this));
    PDO_Cob = Named(new QListWidget(this), "PDO_Cob");
    PDO_Cob->setMinimumHeight(160);
    layout->addWidget(PDO_Cob);

    auto* form = new QFormLayout;
    // Length (0 to 8 bytes) and transmission type (0 to 255) move by the arrows only; the event
    // timer (0 to 65535 ms) can also be typed.
    PDO_Len = Spin(this, "PDO_Len", 8, QStringLiteral("Bytes"), false);
    PDO_Desc = Named(new QLineEdit(this), "PDO_Desc");
    PDO_Desc->setMaxLength(kPdoDescriptionMax);
    // Wide enough for a description of the most characters it takes.
    PDO_Desc->setMinimumWidth(PDO_Desc->fontMetrics().averageCharWidth() * kPdoDescriptionMax + 16);
    PDO_TType = Spin(this, "PDO_TType", 255, {}, false);
    PDO_ETimer = Spin(this, "PDO_ETimer", 65535, QStringLiteral("ms"), true);
    form->addRow(QStringLiteral("PDO Length:"), PDO_Len);
    form->addRow(QStringLiteral("PDO Description:"), PDO_Desc);
    form->addRow(QStringLiteral("Transmission Type:"), PDO_TType);
    form->addRow(QStringLiteral("Event Timer:"), PDO_ETimer);
    layout->addLayout(form);

    BitBtn4 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn4");
    layout->addWidget(BitBtn4, 0, Qt::AlignRight);
    connect(BitBtn4, &QPushButton::clicked, this, &TKXR_CobIds_Conf::BitBtn4Click);
}

void TKXR_CobIds_Conf::OnShown()
{
    FormShow();
}

void TKXR_CobIds_Conf::FormShow()
{
    // EnsureContents comes first because PDO_Cob is only created in BuildContents.
    EnsureContents();
    int selected = -1;
    // selected starts at -1 and is filled by FreeCobIdLines. If it comes back negative,
    // clearSelection leaves no line chosen, so OK keeps PdoCobId.
    const QStringList lines = FreeCobIdLines(FamilyPdoTables(PdoFamily), PdoChannel, PdoCobId, selected);
    PDO_Cob->clear();
    PDO_Cob->addItems(lines);
    PDO_Cob->setCurrentRow(selected);
    if (selected < 0)
        PDO_Cob->clearSelection();
    else
        PDO_Cob->scrollToItem(PDO_Cob->item(selected));
}

void TKXR_CobIds_Conf::BitBtn4Click()
{
    EnsureContents();
    const QListWidgetItem* item = PDO_Cob->currentItem();
    // A line counts only if it is both current and selected and its text yields a COB-ID.
    // Otherwise PdoCobId stays as it was; the dialog is accepted either way.
    if (item && item->isSelected())
        if (const std::optional<uint32_t> id = CobIdOfLine(item->text()))
            PdoCobId = *id;
    accept();
}
