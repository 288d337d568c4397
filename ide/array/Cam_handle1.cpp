/*
 * Runs the array window: a grid over a start/count window of ArrayBuffer, shown in the view of the
 * checked radio button, with buttons to read or write the board, store to flash, save, load and
 * import. Grid texts reach ArrayBuffer only through GridToArray, which also sets ArrayStart and
 * ArrayCount from the spin boxes. Changes of view or window, a close, a transfer and a save each
 * call it first, and FillArrayGrid then redraws the grid from the buffer. SetBusy locks the
 * controls during a board exchange, and the handlers return early while Busy().
 */
#include "ide/array/Cam_handle1.h"

#include "platform/settings/Settings.h"
#include "ide/array/ArrayFiles.h"
#include "ide/array/ArrayGrid.h"
#include "ide/array/ArrayTransfer.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

// ShowArrayHandling does nothing while this is null.
TCAM_Handle* CAM_Handle = nullptr;

namespace {

constexpr int kInitialCount = 100;

const QString kDataFilter = QStringLiteral("KXR Data Files|*.kxrdat");

// A spin box that takes a number typed beyond its maximum as the maximum,
// instead of refusing the digit that went beyond it: 70000 typed into the
// count shows and is 65536, which the window then clamps to the capacity.
class ClampingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // A number that parses and exceeds the maximum is replaced by the maximum and accepted, with
    // the cursor placed after it. Anything else, including a negative or non-numeric input, goes
    // to QSpinBox's own validation.
    QValidator::State validate(QString& input, int& pos) const override
    {
        bool ok = false;
        const qlonglong typed = input.trimmed().toLongLong(&ok);
        if (ok && typed > maximum()) {
            input = QString::number(maximum());
            pos = int(input.size());
            return QValidator::Acceptable;
        }
        return QSpinBox::validate(input, pos);
    }
};

void Tell(const QString& text, MsgIcon icon)
{
    // Every box of this window carries kCaptionMessage as its caption.
    ShowMessage(text, kCaptionMessage, icon);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

QRadioButton* Radio(QWidget* parent, const char* name, const QString& text)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

} // namespace

void ShowArrayHandling()
{
    if (!CAM_Handle)
        return;
    CAM_Handle->show();
    CAM_Handle->raise();
    CAM_Handle->activateWindow();
}

TCAM_Handle::TCAM_Handle(QWidget* parent) : ShownWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CAM_Handle"));
    setWindowTitle(QStringLiteral("MORVAN Array Handling"));
    // The controls are built inside the function handed to StartContents. Methods that use them
    // call EnsureContents first, and closeEvent checks ContentsBuilt.
    StartContents([this] {
        BuildControls();
        resize(520, 560);
    });
}

void TCAM_Handle::BuildControls()
{
    Grid = new ArrayGridModel(this);
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setToolTip(QStringLiteral("MORVAN Array data"));
    StringGrid1->setModel(Grid);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(ArrayGridModel::kIndexColumn, 110);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing into a selected value cell start editing it; SetBusy turns these
    // triggers off and later restores the same set.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopytoClipboard1 = PopupMenu1->addAction(QStringLiteral("Copy to Clipboard"));
    CopytoClipboard1->setObjectName(QStringLiteral("CopytoClipboard1"));
    PasteFromClipboard1 = PopupMenu1->addAction(QStringLiteral("Paste From Clipboard"));
    PasteFromClipboard1->setObjectName(QStringLiteral("PasteFromClipboard1"));
    // For a scroll area such as QTableView, customContextMenuRequested gives the point in viewport
    // coordinates, so it is mapped from the viewport.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    connect(CopytoClipboard1, &QAction::triggered, this, &TCAM_Handle::CopytoClipboard1Click);
    connect(PasteFromClipboard1, &QAction::triggered, this, &TCAM_Handle::PasteFromClipboard1Click);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(BuildSideBar());
}

QWidget* TCAM_Handle::BuildSideBar()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    auto* label1 = new QLabel(QStringLiteral("Starting Array Element:"), side);
    label1->setObjectName(QStringLiteral("Label1"));
    ARRAY_START = new ClampingSpinBox(side);
    ARRAY_START->setObjectName(QStringLiteral("ARRAY_START"));
    // This maximum is the capacity at build time; FormShow resets it for the current board.
    ARRAY_START->setRange(0, ArrayCapacity);
    auto* label2 = new QLabel(QStringLiteral("Elements Number:"), side);
    label2->setObjectName(QStringLiteral("Label2"));
    ARRAY_NUM = new ClampingSpinBox(side);
    ARRAY_NUM->setObjectName(QStringLiteral("ARRAY_NUM"));
    // A minimum of 1 keeps ArrayCount, which GridToArray copies from this box, at 1 or more.
    // Clamping to the capacity happens in ARRAY_NUMChange.
    ARRAY_NUM->setRange(1, kArrayBufferSize);
    ARRAY_NUM->setValue(kInitialCount);
    for (QWidget* w : {static_cast<QWidget*>(label1), static_cast<QWidget*>(ARRAY_START),
                       static_cast<QWidget*>(label2), static_cast<QWidget*>(ARRAY_NUM)})
        column->addWidget(w);
    // Both handlers take and refill the grid. SetWindowQuietly blocks these signals when the
    // window moves the boxes itself, so a handler does not re-enter through its own setValue.
    connect(ARRAY_START, &QSpinBox::valueChanged, this, &TCAM_Handle::ARRAY_STARTChange);
    connect(ARRAY_NUM, &QSpinBox::valueChanged, this, &TCAM_Handle::ARRAY_NUMChange);

    auto* types = new QGroupBox(side);
    types->setObjectName(QStringLiteral("GroupBox1"));
    auto* typeRow = new QHBoxLayout(types);
    SINT_DATA = Radio(types, "SINT_DATA", QStringLiteral("Sint "));
    INT_DATA = Radio(types, "INT_DATA", QStringLiteral("Int "));
    DINT_DATA = Radio(types, "DINT_DATA", QStringLiteral("Dint"));
    REAL_DATA = Radio(types, "REAL_DATA", QStringLiteral("Real"));
    INT_DATA->setChecked(true);
    for (QRadioButton* r : {SINT_DATA, INT_DATA, DINT_DATA, REAL_DATA})
        typeRow->addWidget(r);
    column->addWidget(types);
    // clicked is not emitted by setChecked, so the initial INT_DATA check does not run TypeClick.
    connect(SINT_DATA, &QRadioButton::clicked, this, &TCAM_Handle::SINT_DATAClick);
    connect(INT_DATA, &QRadioButton::clicked, this, &TCAM_Handle::INT_DATAClick);
    connect(DINT_DATA, &QRadioButton::clicked, this, &TCAM_Handle::DINT_DATAClick);
    connect(REAL_DATA, &QRadioButton::clicked, this, &TCAM_Handle::REAL_DATAClick);

    Read_Data = Button(side, "Read_Data", QStringLiteral("Read"), QStringLiteral("Read data from Board"));
    Write_Data = Button(side, "Write_Data", QStringLiteral("Write"), QStringLiteral("Write data to Board"));
    Abort_Data = Button(side, "Abort_Data", QStringLiteral("Abort"), QStringLiteral("Stop reading or writing"));
    BitBtn2 = Button(side, "BitBtn2", QStringLiteral("Store Flash"),
                     QStringLiteral("Store current Morvan Array in RAM to Flash Memory"));
    Save_Data = Button(side, "Save_Data", QStringLiteral("Save"), QStringLiteral("Save data to disk"));
    Load_Data = Button(side, "Load_Data", QStringLiteral("Load"), QStringLiteral("Load previously saved data"));
    ImportCAM = Button(side, "ImportCAM", QStringLiteral("Import"), QStringLiteral("Import PELDO-4 files"));
    BitBtn1 = Button(side, "BitBtn1", QStringLiteral("Exit"), QStringLiteral("Close CAM Handling Window"));
    // Abort is enabled only while SetBusy(true) is in force.
    Abort_Data->setEnabled(false);
    for (QPushButton* b : {Read_Data, Write_Data, Abort_Data, BitBtn2, Save_Data, Load_Data, ImportCAM})
        column->addWidget(b);
    connect(Read_Data, &QPushButton::clicked, this, &TCAM_Handle::Read_DataClick);
    connect(Write_Data, &QPushButton::clicked, this, &TCAM_Handle::Write_DataClick);
    connect(Abort_Data, &QPushButton::clicked, this, &TCAM_Handle::Abort_DataClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TCAM_Handle::BitBtn2Click);
    connect(Save_Data, &QPushButton::clicked, this, &TCAM_Handle::Save_DataClick);
    connect(Load_Data, &QPushButton::clicked, this, &TCAM_Handle::Load_DataClick);
    connect(ImportCAM, &QPushButton::clicked, this, &TCAM_Handle::ImportCAMClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TCAM_Handle::BitBtn1Click);

    ProgressBar1 = new QProgressBar(side);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    column->addWidget(ProgressBar1);
    column->addStretch();
    // Exit is added below the stretch, so it sits at the bottom of the side bar.
    column->addWidget(BitBtn1);
    return side;
}

ArrayView TCAM_Handle::ChosenView() const
{
    if (SINT_DATA->isChecked())
        return ArrayView::Sint;
    if (DINT_DATA->isChecked())
        return ArrayView::Dint;
    if (REAL_DATA->isChecked())
        return ArrayView::Real;
    // Int when no other button is checked, matching the default checked at build time.
    return ArrayView::Int;
}

ArrayWindow TCAM_Handle::Window() const
{
    return {ARRAY_START->value(), ARRAY_NUM->value()};
}

void TCAM_Handle::SetWindowQuietly(ArrayWindow window)
{
    // Blocked so that the two setValue calls do not run ARRAY_STARTChange or ARRAY_NUMChange.
    const QSignalBlocker blockStart(ARRAY_START);
    const QSignalBlocker blockNum(ARRAY_NUM);
    ARRAY_START->setValue(window.start);
    ARRAY_NUM->setValue(window.count);
}

void TCAM_Handle::FillArrayGrid()
{
    EnsureContents();
    // Uses the spin boxes' window, not ArrayStart/ArrayCount; Fill clamps it to the buffer.
    Grid->Fill(ARRAY_START->value(), ARRAY_NUM->value(), ChosenView());
}

bool TCAM_Handle::GridToArray()
{
    EnsureContents();
    // ChosenView is the radio button checked now. After a radio click, this differs from the view
    // the grid was filled in, and Take converts accordingly.
    const ArrayGridModel::TakeResult taken = Grid->Take(ChosenView());
    // ArrayStart and ArrayCount take the spin boxes' window even when a cell fails. The texts were
    // written to the elements of the filled window.
    ArrayCount = ARRAY_NUM->value();
    ArrayStart = ARRAY_START->value();
    if (taken.Ok())
        return true;
    Tell(CellErrorText(taken), MsgIcon::Error);
    // TakeResult's row is 1-based and the model's rows are 0-based.
    StringGrid1->setCurrentIndex(Grid->index(taken.row - 1, ArrayGridModel::kValueColumn));
    return false;
}

void TCAM_Handle::OnShown()
{
    // Opened from the main window: centred on it, inside the screen.
    CentreOnOwner(this);
    FormShow();
}

void TCAM_Handle::FormShow()
{
    EnsureContents();
    // The capacity follows the target board chosen in the settings.
    ArrayCapacity = CapacityForBoard(Settings.TargetBoard);
    {
        // setMaximum lowers a value above the new maximum and would emit valueChanged; blocking it
        // keeps ARRAY_STARTChange from running before the window is clamped.
        const QSignalBlocker blockStart(ARRAY_START);
        ARRAY_START->setMaximum(ArrayCapacity);
    }
    // The count is clamped first and then the start, both against the new capacity, before the
    // grid is refilled from the buffer.
    SetWindowQuietly(ClampAfterStartChange(ClampAfterCountChange(Window(), ArrayCapacity), ArrayCapacity));
    FillArrayGrid();
    ProgressBar1->setValue(0);
}

void TCAM_Handle::closeEvent(QCloseEvent* event)
{
    // A window never shown holds nothing the user typed, and nothing to fill.
    if (!Busy() && ContentsBuilt()) {
        // A cell that cannot be read keeps the window open, with the user's text in it.
        if (!GridToArray()) {
            event->ignore();
            return;
        }
        // FormClose refills the grid from the buffer, so a cell that failed to scan shows its
        // element again the next time the window opens.
        FormClose();
    }
    ShownWindow::closeEvent(event); // refused while a transfer runs
}

void TCAM_Handle::FormClose()
{
    FillArrayGrid();
}

void TCAM_Handle::BitBtn1Click()
{
    close();
}

void TCAM_Handle::TypeClick(ArrayView)
{
    if (Busy())
        return;
    // The result is not checked. A failing edited cell gets its box, and the grid is still
    // refilled in the new view from the elements, which replaces the failing text.
    GridToArray();
    FillArrayGrid();
}

void TCAM_Handle::SINT_DATAClick() { TypeClick(ArrayView::Sint); }
void TCAM_Handle::INT_DATAClick() { TypeClick(ArrayView::Int); }
void TCAM_Handle::DINT_DATAClick() { TypeClick(ArrayView::Dint); }
void TCAM_Handle::REAL_DATAClick() { TypeClick(ArrayView::Real); }

void TCAM_Handle::ARRAY_NUMChange()
{
    // The window is clamped before the take. Take writes the texts to the filled elements,
    // ArrayStart/ArrayCount take the clamped window, and Fill then shows that window.
    SetWindowQuietly(ClampAfterCountChange(Window(), ArrayCapacity));
    GridToArray();
    FillArrayGrid();
}

void TCAM_Handle::ARRAY_STARTChange()
{
    SetWindowQuietly(ClampAfterStartChange(Window(), ArrayCapacity));
    GridToArray();
    FillArrayGrid();
}

void TCAM_Handle::SetBusy(bool busy)
{
    SetBusyFlag(busy);
    // Cleared on entry and on exit, so an Abort left from one transfer cannot stop the next.
    m_stopRequested = false;
    // Copy stays available while busy; paste and cell editing are switched off below.
    for (QWidget* w : std::initializer_list<QWidget*>{Read_Data, Write_Data, BitBtn2, Save_Data, Load_Data, ImportCAM,
                                                     BitBtn1, SINT_DATA, INT_DATA, DINT_DATA, REAL_DATA, ARRAY_START,
                                                     ARRAY_NUM})
        w->setEnabled(!busy);
    StringGrid1->setEditTriggers(busy ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                            | QAbstractItemView::AnyKeyPressed);
    PasteFromClipboard1->setEnabled(!busy);
    Abort_Data->setEnabled(busy);
}

void TCAM_Handle::Read_DataClick() { Transfer(false); }

void TCAM_Handle::Write_DataClick() { Transfer(true); }

void TCAM_Handle::Abort_DataClick()
{
    // Only a flag. Transfer reads it through hooks.stopRequested when it runs the message loop.
    m_stopRequested = true;
}

bool TCAM_Handle::LinkReady(const LinkForCommand& link)
{
    if (link.Ok())
        return true;
    // The failure is shown in a box and also sent out as a status message.
    const QString text = LinkOpenFailureText();
    Tell(text, MsgIcon::Error);
    emit StatusMessage(text);
    return false;
}

void TCAM_Handle::Transfer(bool write)
{
    // The grid is taken first, so a write sends what the grid shows and a read fills the same
    // window. A cell that fails to scan cancels the transfer.
    if (Busy() || !GridToArray())
        return;
    // A 0..0 range would make QProgressBar show a busy indicator, so the range is kept at 1 or
    // more.
    ProgressBar1->setRange(0, std::max(ArrayCount, 1));
    ProgressBar1->setValue(0);
    // The link stays in scope until this method returns, across the transfer and the boxes.
    LinkForCommand link;
    if (!LinkReady(link))
        return;
    SetBusy(true);
    ArrayTransferHooks hooks;
    hooks.progress = [this](int done) { ProgressBar1->setValue(done); };
    hooks.stopRequested = [this] { return m_stopRequested; };
    ArrayTransferResult outcome;
    int result = 0;
    {
        // The wait cursor covers only the exchange and is gone before SetBusy(false) and the
        // boxes.
        WaitCursor cursor;
        result = write ? WriteArrayToBoard(hooks, outcome) : ReadArrayFromBoard(hooks, outcome);
    }
    SetBusy(false);
    ShowTransferOutcome(write, result, outcome);
    // Refilling after a read shows what was read, including the elements read before a failure or
    // stop.
    FillArrayGrid();
}

void TCAM_Handle::ShowTransferOutcome(bool write, int result, const ArrayTransferResult& outcome)
{
    if (result == 0) {
        Tell(write ? QStringLiteral("Data sent to KXR succesfully!") : QStringLiteral("Data read from KXR succesfully!"),
             MsgIcon::Information);
        return;
    }
    if (outcome.stopped) {
        // A stop seen after 9 of 10 elements says "9 of 10 elements".
        Tell(write ? QStringLiteral("Writing to KXR aborted: %1 of %2 elements sent.").arg(outcome.done).arg(ArrayCount)
                   : QStringLiteral("Reading from KXR aborted: %1 of %2 elements read.").arg(outcome.done).arg(ArrayCount),
             MsgIcon::Warning);
        return;
    }
    const QString text = write ? QStringLiteral("Error writing data to KXR!") : QStringLiteral("Error reading data from KXR!");
    Tell(text + QStringLiteral("\n") + TransferFailureDetail(outcome), MsgIcon::Error);
}

void TCAM_Handle::BitBtn2Click()
{
    // The grid is not taken here. The flash receives what the board holds in RAM, and edits still
    // in the grid are left as they are.
    if (Busy())
        return;
    LinkForCommand link;
    if (!LinkReady(link))
        return;
    SetBusy(true);
    int result = 0;
    {
        WaitCursor cursor;
        result = StoreArraysToFlash();
    }
    SetBusy(false);
    if (result == 0)
        Tell(QStringLiteral("RAM Content stored to internal FLASH memory"), MsgIcon::Information);
    else
        Tell(QStringLiteral("Unable to store RAM Content to internal FLASH memory!"), MsgIcon::Error);
}

void TCAM_Handle::Save_DataClick()
{
    if (Busy())
        return;
    QString path;
    // The path is asked first, and cancelling changes nothing. A cell that fails to scan cancels
    // the save.
    if (!AskSaveFile(FileRequest(QStringLiteral("Save data to disk"), kDataFilter, QStringLiteral("kxrdat")), path) ||
        !GridToArray())
        return;
    if (SaveArrayFile(path) == 0)
        Tell(QStringLiteral("Data file saved succesfully!"), MsgIcon::Information);
    else
        Tell(QStringLiteral("Error saving data file!"), MsgIcon::Error);
    // The refill shows the elements as they were taken and saved.
    FillArrayGrid();
}

void TCAM_Handle::Load_DataClick()
{
    if (Busy())
        return;
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Load data from disk"), kDataFilter, QStringLiteral("kxrdat")), path))
        return;
    // LoadArrayFile shows its own box for a refused file, so such a file gets two boxes and one
    // that cannot be opened gets only this one. On failure, the buffer, the window and the grid
    // are all left as they were.
    if (LoadArrayFile(path) != 0) {
        Tell(QStringLiteral("Error loading data file!"), MsgIcon::Error);
        return;
    }
    // The count is raised to 1 to match ARRAY_NUM's minimum, then clamped before the start.
    const ArrayWindow loaded{ArrayStart, std::max(ArrayCount, 1)};
    SetWindowQuietly(ClampAfterStartChange(ClampAfterCountChange(loaded, ArrayCapacity), ArrayCapacity));
    // The grid is not taken first, so texts not yet taken are replaced by the loaded elements.
    FillArrayGrid();
    Tell(QStringLiteral("Data file loaded succesfully!"), MsgIcon::Information);
}

void TCAM_Handle::ImportCAMClick()
{
    if (Busy())
        return;
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Import PELDO-4 format file"), QStringLiteral("PELDO-4 Files|*.asc"),
                                 QStringLiteral("asc")),
                     path))
        return;
    // The import starts at the spin box's start and sets ArrayStart and ArrayCount itself. Grid
    // texts not yet taken are lost at the refill below.
    if (ImportCamFile(path, ARRAY_START->value()) != 0) {
        Tell(QStringLiteral("Error importing PELDO-4 data file!"), MsgIcon::Error);
        return;
    }
    Tell(QStringLiteral("PELDO-4 data file imported succesfully!"), MsgIcon::Information);
    // The start is unchanged, so only the count is clamped: 20 points give ArrayCount 21.
    SetWindowQuietly(ClampAfterCountChange({ARRAY_START->value(), ArrayCount}, ArrayCapacity));
    FillArrayGrid();
}

void TCAM_Handle::CopytoClipboard1Click()
{
    // One value text per row, each ending with CR LF. This is allowed while busy, since Copy is
    // never disabled.
    QGuiApplication::clipboard()->setText(Grid->CopyText());
}

void TCAM_Handle::PasteFromClipboard1Click()
{
    if (Busy())
        return;
    // Only the texts change; they reach the buffer at the next GridToArray.
    Grid->Paste(QGuiApplication::clipboard()->text());
}
