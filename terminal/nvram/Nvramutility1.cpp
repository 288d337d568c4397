/*
 * Builds the modal NVRAM Utility window and turns its four buttons into calls of the Nvram logic,
 * showing each outcome in a message box. The two disk buttons run the word loops. They feed the
 * loop's progress into the progress bar and the status label, and mark the window busy for that
 * time, which disables every button, Close included. The two flash buttons share FlashCommand,
 * which asks for confirmation and sends one command without busy state or progress. Each time the
 * window is shown, FormShow resets the bar and the label.
 */
#include "terminal/nvram/Nvramutility1.h"

#include "link/LinkForCommand.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "terminal/nvram/Nvram.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// This file never assigns this pointer; it starts out null.
TNVRAMUtility* NVRAMUtility = nullptr;

namespace {

const QString kNvramFilter = QStringLiteral("NVRAM Content Files|*.nvram");

void Tell(const QString& text, MsgIcon icon)
{
    ShowMessage(text, kCaptionMessage, icon);
}

bool Confirm(const QString& text)
{
    return AskYesNo(text, kCaptionRequest, MsgIcon::Warning);
}

// Every file dialog of this window uses the same filter and the extension "nvram".
FileDialogRequest NvramDialog(const QString& title)
{
    return FileRequest(title, kNvramFilter, QStringLiteral("nvram"));
}

} // namespace

// The window is a dialog that stays on top. SetFixedSize makes the layout size the window to its
// contents, so the user cannot resize it.
TNVRAMUtility::TNVRAMUtility(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NVRAMUtility"));
    setWindowTitle(QStringLiteral("NVRAM Utility"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Store Operations"), this), "GroupBox1");
    auto* store = new QVBoxLayout(GroupBox1);
    Button1 = Named(new QPushButton(QStringLiteral("Store NVRAM content to disk"), GroupBox1), "Button1");
    Button2 = Named(new QPushButton(QStringLiteral("Store NVRAM content to Internal Flash"), GroupBox1), "Button2");
    store->addWidget(Button1);
    store->addWidget(Button2);

    GroupBox2 = Named(new QGroupBox(QStringLiteral("Restore Operations"), this), "GroupBox2");
    auto* restore = new QVBoxLayout(GroupBox2);
    Button3 = Named(new QPushButton(QStringLiteral("Restore NVRAM content from Internal Flash"), GroupBox2), "Button3");
    Button4 = Named(new QPushButton(QStringLiteral("Restore NVRAM content from disk"), GroupBox2), "Button4");
    restore->addWidget(Button3);
    restore->addWidget(Button4);

    Label1 = Named(new QLabel(this), "Label1");
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    // The bar counts words, from 0 to 2044, which matches the counts the word loops report.
    ProgressBar1->setRange(0, kNvramWords);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Close"), this), "BitBtn1");
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox1, GroupBox2, Label1, ProgressBar1, BitBtn1})
        layout->addWidget(w);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TNVRAMUtility::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TNVRAMUtility::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TNVRAMUtility::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TNVRAMUtility::Button4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TNVRAMUtility::BitBtn1Click);
}

// This runs on every showing, so FormShow clears the progress left from the previous run.
void TNVRAMUtility::OnShown()
{
    CentreOnScreen(this);
    FormShow();
}

void TNVRAMUtility::FormShow()
{
    // A new showing starts at 0 of 2044, with an empty status label.
    ProgressBar1->setRange(0, kNvramWords);
    ProgressBar1->setValue(0);
    Label1->clear();
}

void TNVRAMUtility::BitBtn1Click()
{
    reject();
}

// The busy state is recorded through BusyDialog, and all five buttons are disabled for the
// duration. The label is cleared only when the busy state ends, so the last "Wait Please" text
// goes away once the loop is done.
void TNVRAMUtility::SetBusy(bool busy)
{
    SetBusyFlag(busy);
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, Button4, BitBtn1})
        w->setEnabled(!busy);
    if (!busy)
        Label1->clear();
}

void TNVRAMUtility::Button1Click()
{
    // The word loops run the message loop while they work. This check keeps a click from starting
    // a second operation during a transfer.
    if (Busy())
        return;
    QString path;
    // The file name is asked for before the board is read. If the dialog is cancelled, neither the
    // board nor NvramImage is touched.
    if (!AskSaveFile(NvramDialog(QStringLiteral("Save NVRAM Content to disk")), path))
        return;
    ProgressBar1->setValue(0);
    SetBusy(true);
    // The bar is updated after every word, and the label every 32 words.
    const NvramResult result = ReadNvramFromBoard(
        {[this](int words) { ProgressBar1->setValue(words); }, [this](const QString& text) { Label1->setText(text); }});
    SetBusy(false);
    // A link failure gets its own text. Any other result that is not Done is a read failure, and
    // then no file is written.
    if (result == NvramResult::LinkNotOpened) {
        Tell(LinkOpenFailureText(), MsgIcon::Error);
        return;
    }
    if (result != NvramResult::Done) {
        Tell(QStringLiteral("Unable to read NVRAM Content!"), MsgIcon::Error);
        return;
    }
    // Only a complete read reaches this point, so the file always holds a full image taken from
    // NvramImage.
    if (SaveNvramFile(path))
        Tell(QStringLiteral("NVRAM Content saved to disk"), MsgIcon::Information);
    else
        Tell(QStringLiteral("Unable to save NVRAM Content to disk!"), MsgIcon::Error);
}

void TNVRAMUtility::Button4Click()
{
    if (Busy())
        return;
    // Confirmation comes before the file choice. Declining either one leaves the board untouched.
    if (!Confirm(QStringLiteral("Are you sure to Restore board NVRAM Content from disk? (operation cannot be undone)")))
        return;
    QString path;
    if (!AskOpenFile(NvramDialog(QStringLiteral("Restore NVRAM Content from disk")), path))
        return;
    // A file that cannot be opened, or has the wrong size, aborts the restore before any word is
    // written. NvramImage then keeps its previous content.
    switch (LoadNvramFile(path)) {
    case NvramFileResult::Loaded: break;
    case NvramFileResult::WrongSize:
        Tell(QStringLiteral("Not a valid NVRAM Content file. Restore operation aborted!"), MsgIcon::Error);
        return;
    case NvramFileResult::CannotOpen:
        Tell(QStringLiteral("Unable to load NVRAM Content from disk! Restore operation aborted!"), MsgIcon::Error);
        return;
    }
    ProgressBar1->setValue(0);
    SetBusy(true);
    // A failure part-way through leaves the earlier words written on the board, and the window
    // then shows the write-failure text.
    const NvramResult result = WriteNvramToBoard(
        {[this](int words) { ProgressBar1->setValue(words); }, [this](const QString& text) { Label1->setText(text); }});
    SetBusy(false);
    switch (result) {
    case NvramResult::Done: Tell(QStringLiteral("NVRAM Content restored succesfully"), MsgIcon::Information); break;
    case NvramResult::LinkNotOpened: Tell(LinkOpenFailureText(), MsgIcon::Error); break;
    case NvramResult::Failed: Tell(QStringLiteral("Unable to write NVRAM Content!"), MsgIcon::Error); break;
    }
}

// Both flash buttons use this method; store picks the register and the texts. There is no busy
// state or progress, because the work is a single register write.
void TNVRAMUtility::FlashCommand(const QString& question, bool store)
{
    if (Busy() || !Confirm(question))
        return;
    const NvramResult result = store ? StoreNvramToFlash() : RestoreNvramFromFlash();
    switch (result) {
    case NvramResult::Done:
        Tell(store ? QStringLiteral("NVRAM Content stored to internal FLASH memory")
                   : QStringLiteral("NVRAM Content restored from internal FLASH memory"),
             MsgIcon::Information);
        break;
    case NvramResult::LinkNotOpened: Tell(LinkOpenFailureText(), MsgIcon::Error); break;
    case NvramResult::Failed:
        Tell(store ? QStringLiteral("Unable to store NVRAM Content to internal FLASH memory!")
                   : QStringLiteral("Unable to restore NVRAM Content from internal FLASH memory!"),
             MsgIcon::Error);
        break;
    }
}

void TNVRAMUtility::Button2Click()
{
    FlashCommand(QStringLiteral("Are you sure to Store board NVRAM Content to internal FLASH memory? (operation cannot "
                                "be undone)"),
                 true);
}

void TNVRAMUtility::Button3Click()
{
    FlashCommand(QStringLiteral("Are you sure to Restore board NVRAM Content from internal FLASH memory? (operation "
                                "cannot be undone)"),
                 false);
}
