/*
 * Shows the board's error log as a bold red list with an OK button, laid out by hand. resizeEvent
 * runs FormResize, which places the list and button or first enlarges the window to its minimum.
 * BoardErrorsHistory reads the log through the link into the existing window's list and shows that
 * window modally.
 */
#include "terminal/history/Lista1.h"

#include "platform/settings/Settings.h"
#include "link/LinkForCommand.h"
#include "platform/BoxOwner.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "terminal/history/BoardHistory.h"

#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

TLista_Errori* Lista_Errori = nullptr;

namespace {

constexpr int kMinWidth = 174;
constexpr int kMinHeight = 213;
constexpr int kButtonFromRight = 90;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// The Settings.TargetBoard value for which a failed read skips showing the window.
constexpr int kQmzBoard = 1;

} // namespace

TLista_Errori::TLista_Errori(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Lista_Errori"));
    setWindowTitle(QStringLiteral("Board Errors History"));
    Lista = Named(new QListWidget(this), "Lista");
    QFont font = Lista->font();
    font.setBold(true);
    Lista->setFont(font);
    QPalette palette = Lista->palette();
    palette.setColor(QPalette::Text, QColor(0xFF, 0, 0));
    Lista->setPalette(palette);
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    // Default button, so Enter accepts the dialog.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(520, 300);
}

void TLista_Errori::OnShown()
{
    CentreOnScreen(this);
}

void TLista_Errori::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// Never narrower than 174 or lower than 213 pixels; OK 90 pixels left of the right edge.
void TLista_Errori::FormResize()
{
    // The new size comes back as another resize event, which then lays out; returning avoids
    // placing widgets in a window below the minimum.
    if (width() < kMinWidth || height() < kMinHeight) {
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
        return;
    }
    // Example: a 520 by 300 window puts OK at x 430, y 267 (300 - 8 - 25). The list then spans 504
    // by 251 (267 - 16).
    const int buttonTop = height() - kMargin - kButtonHeight;
    BitBtn1->setGeometry(width() - kButtonFromRight, buttonTop, kButtonWidth, kButtonHeight);
    Lista->setGeometry(kMargin, kMargin, width() - 2 * kMargin, buttonTop - 2 * kMargin);
}

void BoardErrorsHistory()
{
    // Without the window there is nothing to fill or show, so the log is not read.
    if (!Lista_Errori)
        return;
    QStringList lines;
    const int result = WithLinkForCommand([&] { return ReadErrorHistory(BoardErrorTexts(), lines); });
    if (result != 0) {
        ShowMessage(QStringLiteral("Unable to read buffer errors!"), kCaptionMessage, MsgIcon::Error);
        // On other boards the window still opens, showing the list from the last good read.
        if (Settings.TargetBoard == kQmzBoard)
            return;
    } else {
        Lista_Errori->Lista->clear();
        Lista_Errori->Lista->addItems(lines);
    }
    ExecWindowAbove(Lista_Errori);
}
