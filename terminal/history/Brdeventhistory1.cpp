/*
 * Reads the board's event ring and lists it, one coloured line per event, and can clear the ring
 * on the board. OnShown clears the list, sets the window busy and queues FormShow. FormShow reads
 * the ring through the link and advances the progress bar on each callback. It then turns the ring
 * into lines, tagging each list item with its class, and closes the wait window. EventLineDelegate
 * paints every line from that tag. BitBtn1Click clears the ring after a confirmation and is
 * refused while a read runs.
 */
#include "terminal/history/Brdeventhistory1.h"

#include "link/LinkForCommand.h"
#include "platform/FixedPitchFont.h"
#include "platform/Named.h"
#include "platform/NamedWindows.h"
#include "platform/ScreenCentre.h"
#include "platform/Pump.h"
#include "platform/UiService.h"
#include "terminal/history/BoardHistory.h"
#include "terminal/window/WaitPlsForm1.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

TBrdEventHistory* BrdEventHistory = nullptr;

namespace {

// Every line's height in the size hint; with uniform item sizes the list can size all rows from
// one.
constexpr int kItemHeight = 15;
constexpr int kTextIndent = 2;
// Item data role that holds a line's EventClass as an int: set in FormShow, read by the delegate's
// paint and by LineClass. UserRole + 1 lies past Qt's own roles.
constexpr int kClassRole = Qt::UserRole + 1;

// Draws a line of the list: the list's background, the text in its class's
// colour, in two columns (the class word, then the number and time from one
// place for every line) in the list's fixed-pitch font.
class EventLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A selected line takes the palette's highlight colours instead of its class colour, so
        // its text stays readable on the highlight.
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        const auto cls = EventClass(index.data(kClassRole).toInt());
        painter->setPen(selected ? option.palette.highlightedText().color() : QColor::fromRgb(EventClassColour(cls)));
        painter->setFont(option.font);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect area = option.rect.adjusted(kTextIndent, 0, 0, 0);
        // A negative column means the line has no number part, so it is drawn whole in one column.
        const int column = EventLineNumberColumn(text);
        if (column < 0) {
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
            return;
        }
        // trimmed() drops the blanks before the number, so the first column holds only the class
        // word.
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text.left(column).trimmed());
        // The second column always starts NumberColumnX after the indent, so numbers line up under
        // each other whatever the class word's length.
        painter->drawText(area.adjusted(NumberColumnX(option.font), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          text.mid(column));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        // A line without a number part measures its whole text from the second column's start:
        // width = indent + NumberColumnX + the rest's advance.
        const int column = std::max(0, EventLineNumberColumn(text));
        const int width = kTextIndent + NumberColumnX(option.font) + QFontMetrics(option.font).horizontalAdvance(text.mid(column));
        return {width, kItemHeight};
    }
    // The second column starts after the longest class word and a blank.
    static int NumberColumnX(const QFont& font) { return QFontMetrics(font).horizontalAdvance(QStringLiteral("Warning ")); }
};

// Shows a Latin-1 literal in a message box under the message caption.
void Tell(const char* text, MsgIcon icon)
{
    ShowMessage(QString::fromLatin1(text), kCaptionMessage, icon);
}

} // namespace

TBrdEventHistory::TBrdEventHistory(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("BrdEventHistory"));
    setWindowTitle(QStringLiteral("Board Events History"));
    Lista = Named(new QListWidget(this), "Lista");
    Lista->setItemDelegate(new EventLineDelegate(Lista));
    Lista->setFont(FixedPitchFont()); // the columns of the event lines line up
    Lista->setUniformItemSizes(true);
    BitBtn2 = Named(new QPushButton(QStringLiteral("Close"), this), "BitBtn2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Clear History"), this), "BitBtn1");
    // With autoDefault off, focus never makes a button the dialog's default, so Enter neither
    // clears the history nor closes the window.
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // The callback in FormShow adds one per call, so the bar is full after kEventRingWords calls.
    ProgressBar1->setRange(0, kEventRingWords);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lista, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(BitBtn1, &QPushButton::clicked, this, &TBrdEventHistory::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// Returns -1 when i is outside the list, since item() then gives null.
int TBrdEventHistory::LineClass(int i) const
{
    const QListWidgetItem* item = Lista->item(i);
    return item ? item->data(kClassRole).toInt() : -1;
}

void TBrdEventHistory::OnShown()
{
    // A show that arrives during a read starts no second read.
    if (Busy())
        return;
    CentreOnScreen(this);
    // The ring is read once the window is on the screen, so that its progress
    // shows beside the wait window; until then it offers no command either.
    Lista->clear();
    // Busy is set before the read is queued, so both buttons are already disabled in the gap
    // before FormShow runs.
    SetBusy(true);
    ProgressBar1->setValue(0);
    // Queued, so FormShow runs from the event loop after the show has returned and the window is
    // on screen.
    QMetaObject::invokeMethod(this, &TBrdEventHistory::FormShow, Qt::QueuedConnection);
}

void TBrdEventHistory::SetBusy(bool busy)
{
    SetBusyFlag(busy);
    BitBtn1->setEnabled(!busy);
    BitBtn2->setEnabled(!busy);
    ProgressBar1->setVisible(busy);
}

void TBrdEventHistory::FormShow()
{
    // FormShow is public, so it repeats the clear, busy and progress reset for a direct call that
    // did not pass through OnShown.
    Lista->clear();
    SetBusy(true);
    ProgressBar1->setValue(0);
    // The wait window, shown before this one, stays in front of it.
    if (WaitPlsForm)
        WaitPlsForm->ShowAbove(this);
    // Lets the wait window and the emptied list paint before the read blocks.
    ProcessMessages();
    // The ring is read into a zeroed byte buffer; newestPlusOne receives the position that
    // EventHistoryLines starts from.
    std::vector<uint8_t> ring(kEventRingSize, 0);
    uint32_t newestPlusOne = 0;
    // The read runs inside WithLinkForCommand, whose result is the read's result. Each progress
    // callback advances the bar and pumps events so the window keeps repainting.
    const int result = WithLinkForCommand([&] { return ReadEventHistory(ring.data(), newestPlusOne, [this] {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        ProcessMessages();
    }); });
    // Busy ends before any message, so the buttons come back whether the read worked or failed.
    SetBusy(false);
    if (result != 0) {
        Tell("Unable to read NVRAM Content!", MsgIcon::Error);
    } else {
        // Each line gets its class in kClassRole for the delegate and LineClass; on a failed read
        // the list stays empty.
        for (const EventLine& line : EventHistoryLines(ring.data(), newestPlusOne)) {
            auto* item = new QListWidgetItem(line.text, Lista);
            item->setData(kClassRole, int(line.cls));
        }
    }
    // Reached on both paths, so the wait window never outlives the read.
    CloseShownWindow(WaitPlsForm);
}

void TBrdEventHistory::BitBtn1Click()
{
    if (Busy())
        return;
    if (!AskYesNo(QStringLiteral("Are you sure to clear Events History? (operation cannot be undone)"), kCaptionRequest,
                  MsgIcon::Warning))
        return;
    // On failure the list is left as it was; it is emptied only after the board reports success.
    const int result = WithLinkForCommand([&] { return ClearEventHistory(); });
    if (result != 0) {
        Tell("Unable to clear Events History!", MsgIcon::Error);
        return;
    }
    Lista->clear();
    Tell("Events History cleared!", MsgIcon::Information);
}
