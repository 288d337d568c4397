/*
 * Fills a dialog list with the names of the predefined drive objects in table order, so a list row
 * is an index into DriveObjectDefs. SelectedRow reads that row back after the dialog ends, and
 * PlaceBeside docks the dialog against another window.
 */
#include "config/gateway/CANObjZuna.h"

#include "config/gateway/DriveObjects.h"
#include "platform/Named.h"
#include "platform/WindowFit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TCANObjZuna* CANObjZuna = nullptr;

TCANObjZuna::TCANObjZuna(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("CANObjZuna"));
    setWindowTitle(QStringLiteral("ZUNA Drive CANopen Objects"));
    StartContents([this] { BuildContents(); });
}

void TCANObjZuna::BuildContents()
{
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    for (const DriveObjectDef& def : DriveObjectDefs)
        ListBox1->addItem(QString::fromLatin1(def.name));
    // Row 0 starts selected, so SelectedRow gives -1 only after the selection has been cleared.
    ListBox1->setCurrentRow(0);
    // Wide enough for the longest name beside the scroll bar: no name is cut.
    ListBox1->setMinimumWidth(ListBox1->sizeHintForColumn(0) + 2 * ListBox1->frameWidth() +
                              ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    KeepTitleWhole(this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TCANObjZuna::PlaceBeside(const QWidget* beside)
{
    if (!beside)
        return;
    EnsureContents();
    const QRect frame = beside->frameGeometry();
    // The window keeps its own width and takes the other window's height.
    resize(width(), beside->height());
    // QRect::right() is the last pixel column, so right() + 1 is the first column past the other
    // window's frame.
    move(frame.right() + 1, frame.top());
}

int TCANObjZuna::SelectedRow() const
{
    // Read from the controls, built now if need be.
    EnsureContents();
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}
