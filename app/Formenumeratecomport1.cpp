/*
 * Lists the serial ports that CheckComPort reports as present, one line per port with its in-use
 * state, and passes a double-clicked port to the Setup dialog's port list. The list is rebuilt on
 * each show, before the base show event and the centring on the owner.
 */
#include "app/Formenumeratecomport1.h"

#include "platform/settings/ComPorts.h"
#include "app/Setup1.h"
#include "platform/ScreenCentre.h"
#include "platform/WindowFit.h"

#include <QComboBox>
#include <QListWidget>
#include <QVBoxLayout>

TFormEnumerateComPort* FormEnumerateComPort = nullptr;

namespace {

QString ComPortListTitle() { return QStringLiteral("System COM Ports (COM1 ") + QChar(0xF7) + QStringLiteral(" COM256)"); }

} // namespace

QString ComPortListLine(int n, bool inUse)
{
    // A field width of -3 left-justifies the number in three characters, so port 5 gives "COM5   :
    // Available" and the number always sits at characters 4..6.
    return QStringLiteral("COM%1 ").arg(n, -3) + (inUse ? QStringLiteral(": In Use") : QStringLiteral(": Available"));
}

TFormEnumerateComPort::TFormEnumerateComPort(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEnumerateComPort"));
    setModal(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("Double click to select COM port"));
    ListBox1->setFont(QFont(QStringLiteral("Monospace")));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    resize(260, 300);
    setWindowTitle(ComPortListTitle());
    KeepTitleWhole(this);
}

void TFormEnumerateComPort::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    CentreOnOwner(this);
}

void TFormEnumerateComPort::FormShow()
{
    setWindowTitle(ComPortListTitle());
    ListBox1->clear();
    for (int n = 1; n <= kComPortCount; ++n) {
        bool inUse = false;
        if (CheckComPort(n, &inUse))
            ListBox1->addItem(ComPortListLine(n, inUse));
    }
}

void TFormEnumerateComPort::ListBox1DblClick()
{
    QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    // Characters 4..6 (1-based) hold the port number.
    const int n = item->text().mid(3, 3).trimmed().toInt();
    if (Setup && n >= 1)
        Setup->SelectSerialPort(n - 1);
    accept();
}
