/*
 * Runs the message-table editor window. The constructor hands the building of the grid, popup and
 * buttons to BuildContents, and each showing refills MsgGridModel from the shared MsgText.
 * Closing, saving and sending first commit the open cell editor and copy the grid back into
 * MsgText through GridToMsgText, so MsgFile, PackMsgImage and the send work on MsgText. Loading
 * and fetching go the other way: they fill MsgText, and the grid is then refilled from it. While a
 * board transfer runs, m_busy and the disabled panels turn away edits, the other buttons and
 * closing.
 */
#include "terminal/msgtable/Editmsg1.h"

#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "platform/WaitCursor.h"
#include "terminal/msgtable/MsgFile.h"
#include "terminal/msgtable/MsgGrid.h"
#include "terminal/msgtable/MsgTable.h"
#include "terminal/loop/TerminalLoop.h"
#include "terminal/msgtable/MsgTransfer.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Starts null; ShowMessageTable does nothing until it points at a window.
TMsgEdit* MsgEdit = nullptr;

namespace {

// The progress bar's range for a fetch: the whole image counted in 64-byte blocks, the count the
// transfer callback advances.
constexpr int kGetBlocks = int(kMsgImageBytes / 64);
// Pixel widths of the number column and of each of the eight text columns. BuildContents sizes the
// window from them: 42 + 8 × 115 + 200 = 1162 pixels wide, the 200 for the button column.
constexpr int kNumberColumnWidth = 42;
constexpr int kTextColumnWidth = 115;

const QString kMsgFilter = QStringLiteral("Messages Files|*.msg");

// Every message box of this window carries the kCaptionMessage caption.
void Tell(const QString& text, MsgIcon icon)
{
    ShowMessage(text, kCaptionMessage, icon);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    QPushButton* button = Named(new QPushButton(text, parent), name);
    button->setToolTip(hint);
    return button;
}

// The open and save dialogs share the .msg filter and the default extension msg.
FileDialogRequest MsgDialog(const QString& title)
{
    return FileRequest(title, kMsgFilter, QStringLiteral("msg"));
}

// Done shows an information box and any other result an error box; the text also depends on
// whether the transfer was a send.
void TellTransferResult(MsgTransferResult result, bool sending)
{
    Tell(MsgTransferText(result, sending), result == MsgTransferResult::Done ? MsgIcon::Information : MsgIcon::Error);
}

} // namespace

// Shows, raises and activates the window, so a hidden or covered editor comes to the front.
void ShowMessageTable()
{
    if (!MsgEdit)
        return;
    MsgEdit->show();
    MsgEdit->raise();
    MsgEdit->activateWindow();
}

// The window stays above the others. Its widgets are not made here: StartContents is given
// BuildContents, and FormClose checks ContentsBuilt before it touches the grid.
TMsgEdit::TMsgEdit(QWidget* parent) : ShownWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MsgEdit"));
    setWindowTitle(QStringLiteral("Edit Messages Table"));
    StartContents([this] { BuildContents(); });
}

void TMsgEdit::BuildContents()
{
    // BuildGrid must run before BuildPopup, because BuildPopup wires its context menu to Griglia.
    BuildGrid();
    BuildPopup();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addWidget(BuildButtons());
    resize(kNumberColumnWidth + 8 * kTextColumnWidth + 200, 560);
}

void TMsgEdit::BuildGrid()
{
    Panel1 = Named(new QWidget(this), "Panel1");
    Grid = new MsgGridModel(this);
    Griglia = Named(new QTableView(Panel1), "Griglia");
    Griglia->setModel(Grid);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    Griglia->setFont(font);
    Griglia->setWordWrap(false);
    Griglia->verticalHeader()->hide();
    // Row height follows the monospace font: 6 pixels taller than a text line.
    Griglia->verticalHeader()->setDefaultSectionSize(Griglia->fontMetrics().height() + 6);
    Griglia->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Griglia->setColumnWidth(MsgGridModel::kNumberColumn, kNumberColumnWidth);
    for (int c = MsgGridModel::kFirstTextColumn; c <= MsgGridModel::kLastTextColumn; ++c)
        Griglia->setColumnWidth(c, kTextColumnWidth);
    Griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    Griglia->setTabKeyNavigation(true);
    // Typing any key into a cell starts editing it, without a double-click first.
    Griglia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // The cursor starts on the first text cell of message 0 and not on the number column, so the
    // popup commands have a cell to act on.
    Griglia->setCurrentIndex(Grid->index(0, MsgGridModel::kFirstTextColumn));
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Griglia);
}

void TMsgEdit::BuildPopup()
{
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    Cut1 = Named(PopupMenu1->addAction(QStringLiteral("Cut")), "Cut1");
    Copy1 = Named(PopupMenu1->addAction(QStringLiteral("Copy")), "Copy1");
    Paste1 = Named(PopupMenu1->addAction(QStringLiteral("Paste")), "Paste1");
    Named(PopupMenu1->addSeparator(), "N1");
    Insert1 = Named(PopupMenu1->addAction(QStringLiteral("Insert")), "Insert1");
    Delete1 = Named(PopupMenu1->addAction(QStringLiteral("Delete")), "Delete1");
    connect(Cut1, &QAction::triggered, this, &TMsgEdit::Cut1Click);
    connect(Copy1, &QAction::triggered, this, &TMsgEdit::Copy1Click);
    connect(Paste1, &QAction::triggered, this, &TMsgEdit::Paste1Click);
    connect(Insert1, &QAction::triggered, this, &TMsgEdit::Insert1Click);
    connect(Delete1, &QAction::triggered, this, &TMsgEdit::Delete1Click);
    Griglia->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Griglia, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex cell = Griglia->indexAt(at);
        // A right-click on a text cell makes it the current cell for the command. On the number
        // column the current cell stays where it was, since Selected rejects that column.
        if (cell.isValid() && cell.column() != MsgGridModel::kNumberColumn)
            Griglia->setCurrentIndex(cell);
        PopupMenu1->popup(Griglia->viewport()->mapToGlobal(at));
    });
}

QWidget* TMsgEdit::BuildButtons()
{
    Panel2 = Named(new QWidget(this), "Panel2");
    auto* column = new QVBoxLayout(Panel2);
    BitBtn1 = Button(Panel2, "BitBtn1", QStringLiteral("&Close"), QString());
    BitBtn2 = Button(Panel2, "BitBtn2", QStringLiteral("Load from Disk"), QStringLiteral("Load previously saved configuration"));
    BitBtn4 = Button(Panel2, "BitBtn4", QStringLiteral("Save to Disk"), QStringLiteral("Save current configuration to file"));
    BitBtn3 = Button(Panel2, "BitBtn3", QStringLiteral("Get from Board"), QStringLiteral("Get from KXR current configuration"));
    BitBtn5 = Button(Panel2, "BitBtn5", QStringLiteral("Send to Board"),
                     QStringLiteral("Send & Store into KXR NVRAM the new configuration"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4, BitBtn3, BitBtn5})
        column->addWidget(b);
    ProgressBar1 = Named(new QProgressBar(Panel2), "ProgressBar1");
    ProgressBar1->setRange(0, kGetBlocks);
    ProgressBar1->setValue(0);
    column->addWidget(ProgressBar1);
    column->addStretch();
    connect(BitBtn1, &QPushButton::clicked, this, &TMsgEdit::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMsgEdit::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TMsgEdit::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TMsgEdit::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TMsgEdit::BitBtn5Click);
    return Panel2;
}

void TMsgEdit::OnShown()
{
    FormShow();
    CentreOnScreen(this);
}

void TMsgEdit::FormShow()
{
    // Grid and ProgressBar1 are made by BuildContents, so EnsureContents must come before they are
    // used.
    EnsureContents();
    // Each showing reloads the grid from MsgText, so the user sees whatever MsgText holds now.
    Grid->FillFromMsgText();
    ProgressBar1->setRange(0, kGetBlocks);
    ProgressBar1->setValue(0);
}

void TMsgEdit::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TMsgEdit::FormClose()
{
    // While a transfer runs, the grid is not copied and the close is refused.
    if (m_busy)
        return false;
    // A window never shown holds no texts of its own: the table stays as it is.
    if (ContentsBuilt())
        GridToMsgText();
    return true;
}

void TMsgEdit::CommitEdit()
{
    QWidget* editor = QApplication::focusWidget();
    // Only an editor inside the grid counts: focus on the grid itself means no cell editor is
    // open.
    if (editor && editor != Griglia && Griglia->isAncestorOf(editor))
        QMetaObject::invokeMethod(Griglia, "commitData", Q_ARG(QWidget*, editor));
}

void TMsgEdit::GridToMsgText()
{
    // The open editor is committed first; without it, the text still being typed would be missing
    // from MsgText.
    CommitEdit();
    Grid->CopyToMsgText();
}

void TMsgEdit::BitBtn1Click()
{
    close();
}

bool TMsgEdit::Selected(int& column, int& row) const
{
    // The number column is not a command target, so a current cell there gives false.
    const QModelIndex cell = Griglia->currentIndex();
    if (!cell.isValid() || cell.column() == MsgGridModel::kNumberColumn)
        return false;
    column = cell.column();
    row = cell.row();
    return true;
}

void TMsgEdit::Cut1Click()
{
    int c = 0, r = 0;
    // Cut changes the grid, so it is refused while busy.
    if (!m_busy && Selected(c, r))
        QGuiApplication::clipboard()->setText(Grid->Cut(c, r));
}

void TMsgEdit::Copy1Click()
{
    int c = 0, r = 0;
    // Copy only reads the grid, so unlike the other commands it still works while a transfer runs.
    if (Selected(c, r))
        QGuiApplication::clipboard()->setText(Grid->Copy(c, r));
}

void TMsgEdit::Paste1Click()
{
    int c = 0, r = 0;
    if (!m_busy && Selected(c, r))
        Grid->Paste(c, r, QGuiApplication::clipboard()->text());
}

void TMsgEdit::Insert1Click()
{
    int c = 0, r = 0;
    if (!m_busy && Selected(c, r))
        Grid->InsertCell(c, r);
}

void TMsgEdit::Delete1Click()
{
    int c = 0, r = 0;
    if (!m_busy && Selected(c, r))
        Grid->DeleteCell(c, r);
}

void TMsgEdit::BitBtn4Click()
{
    if (m_busy)
        return;
    QString path;
    // A cancelled dialog leaves the grid and MsgText unchanged.
    if (!AskSaveFile(MsgDialog(QStringLiteral("Save Messages File")), path))
        return;
    // The grid goes into MsgText only once a file has been chosen. SaveMsgFile writes MsgText, so
    // each text is stored cut to its first 32 characters.
    GridToMsgText();
    if (!SaveMsgFile(path))
        Tell(QStringLiteral("Unable to save messages file."), MsgIcon::Error);
}

void TMsgEdit::BitBtn2Click()
{
    if (m_busy)
        return;
    QString path;
    if (!AskOpenFile(MsgDialog(QStringLiteral("Open Messages File")), path))
        return;
    // On a failed read MsgText is unchanged, so the grid is not refilled.
    if (!LoadMsgFile(path)) {
        Tell(QStringLiteral("Unable to open messages file."), MsgIcon::Error);
        return;
    }
    // LoadMsgFile filled MsgText; refilling the grid from it overwrites every text cell, including
    // any unsaved typing.
    Grid->FillFromMsgText();
}

void TMsgEdit::SetBusy(bool busy)
{
    // The handlers and FormClose check m_busy, so a click or close that arrives during a transfer
    // does nothing. Disabling both panels also greys out the grid and every button.
    m_busy = busy;
    Panel1->setEnabled(!busy);
    Panel2->setEnabled(!busy);
}

void TMsgEdit::BitBtn3Click()
{
    if (m_busy)
        return;
    if (!AskYesNo(QStringLiteral("Replace the current edited messages with those stored in the Board?"), kCaptionRequest,
                  MsgIcon::Warning))
        return;
    ProgressBar1->setRange(0, kGetBlocks);
    ProgressBar1->setValue(0);
    // Busy is set before the transfer starts and cleared after it returns, whatever the result.
    SetBusy(true);
    MsgTransferResult result;
    {
        // The wait cursor's scope ends before the result box appears, so the box shows the normal
        // cursor.
        WaitCursor cursor;
        result = GetMsgTableFromBoard([this](int blocks) { ProgressBar1->setValue(blocks); });
    }
    SetBusy(false);
    // These three results leave the bar full. Any other result leaves it at the last block count
    // reported.
    if (result == MsgTransferResult::Done || result == MsgTransferResult::NotCompatible
        || result == MsgTransferResult::Corrupted)
        ProgressBar1->setValue(ProgressBar1->maximum());
    // Only Done refills the grid from MsgText; with any other result the grid keeps what it
    // showed.
    if (result == MsgTransferResult::Done)
        Grid->FillFromMsgText();
    TellTransferResult(result, false);
}

void TMsgEdit::BitBtn5Click()
{
    if (m_busy)
        return;
    if (!AskYesNo(QStringLiteral("Replace the current Board messages with new ones?"), kCaptionRequest, MsgIcon::Warning))
        return;
    // The grid goes into MsgText and is packed into MsgImage before anything is sent.
    GridToMsgText();
    // A nonzero result means the texts do not fit the image's text pool. Nothing is sent and the
    // bar is left untouched.
    if (PackMsgImage() != 0) {
        Tell(QStringLiteral("Maximum Messages Memory exceeded! Download Aborted!"), MsgIcon::Error);
        return;
    }
    // A send covers only the packed part of the image, MsgImageSize bytes, so its bar counts fewer
    // blocks than a fetch. For example, a size of 1024 gives a range of 16.
    ProgressBar1->setRange(0, int(MsgImageSize / 64));
    ProgressBar1->setValue(0);
    SetBusy(true);
    MsgTransferResult result;
    {
        WaitCursor cursor;
        // Lines the send prints go to the terminal window through TerminalPrinter.
        result = SendMsgImageToBoard(TerminalPrinter(), [this](int blocks) { ProgressBar1->setValue(blocks); });
    }
    SetBusy(false);
    TellTransferResult(result, true);
}
