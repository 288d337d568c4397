/*
 * Lets the user pick a board image file and send it to the board without compiling. Open loads the
 * file into the window's own buffer through LoadApplicationImage and shows its name and size;
 * Start opens the link, clears FlashAbort, marks the window busy, hands the buffer to the shared
 * ProgramApplication with hooks that drive the Status label and the bar, then closes the link and
 * reports the result. Abort only sets FlashAbort, which the transfer tests before its next block.
 * The link, baud rate and node id labels are refreshed each time the window is shown.
 */
#include "ide/download/UnitDownloadFile.h"

#include "platform/settings/Settings.h"
#include "compiler/OutputPaths.h"
#include "ide/download/Download.h"
#include "link/LinkForCommand.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "platform/Named.h"
#include "platform/UiService.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFormDownloadFile* FormDownloadFile = nullptr;

namespace {

const QString kNoFile = QStringLiteral("<< File not Loaded >>");
const QString kNoSize = QStringLiteral("0 bytes ");

} // namespace

TFormDownloadFile::TFormDownloadFile(QWidget* parent) : BusyDialog(parent)
{
    setObjectName(QStringLiteral("FormDownloadFile"));
    setWindowTitle(QStringLiteral("Download Morvan Application By File"));
    setModal(true);

    auto* grid = new QGridLayout;
    const auto row = [&](int at, const char* captionName, const QString& caption, const char* valueName,
                         const QString& initial) {
        grid->addWidget(Named(new QLabel(caption, this), captionName), at, 0);
        auto* value = Named(new QLabel(initial, this), valueName);
        grid->addWidget(value, at, 1);
        return value;
    };
    MORVAN_APP = row(0, "Label1", QStringLiteral("MORVAN Application:"), "MORVAN_APP", kNoFile);
    PROG_SIZE = row(1, "Label2", QStringLiteral("Size:"), "PROG_SIZE", kNoSize);
    DRV_ID = row(2, "Label3", QStringLiteral("ID:"), "DRV_ID", QString());
    COMM_INT = row(3, "Label4", QStringLiteral("Comm. Interface:"), "COMM_INT", QString());
    SPEED = row(4, "Label5", QStringLiteral("Baud rate:"), "SPEED", QString());
    STATUS = row(5, "Label6", QStringLiteral("Status:"), "STATUS", QStringLiteral("Idle"));
    grid->setColumnStretch(1, 1);

    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    BitBtn3 = Named(new QPushButton(QStringLiteral("&Open"), this), "BitBtn3");
    BitBtn2 = Named(new QPushButton(QStringLiteral("&Start"), this), "BitBtn2");
    BitBtnAbort = Named(new QPushButton(QStringLiteral("&Abort"), this), "BitBtnAbort");
    BitBtnAbort->setEnabled(false);
    for (QPushButton* b : {BitBtn3, BitBtn2, BitBtnAbort})
        b->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormDownloadFile::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDownloadFile::BitBtn2Click);
    connect(BitBtnAbort, &QPushButton::clicked, this, &TFormDownloadFile::BitBtnAbortClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtnAbort);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);
    resize(460, 240);
}

void TFormDownloadFile::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormDownloadFile::FormShow()
{
    // Read again on every show, so a link or node id changed in the settings since the last show
    // is what the window displays.
    COMM_INT->setText(LinkInterfaceText());
    SPEED->setText(LinkBaudText());
    DRV_ID->setText(QString::number(Settings.BoardNodeId));
}

int TFormDownloadFile::LoadApplicationFile(const QString& path)
{
    // Loaded into a local buffer first, so a failed load leaves the previous image and size in
    // place.
    std::vector<uint8_t> image;
    size_t size = 0;
    const ImageLoadError error = LoadApplicationImage(path, image, size);
    if (error != ImageLoadError::None) {
        // Kept for BitBtn3Click, which appends it to its error box.
        m_loadError = ImageLoadErrorText(error, path);
        return 1;
    }
    m_image = std::move(image);
    m_size = size;
    return 0;
}

void TFormDownloadFile::BitBtn3Click()
{
    if (Busy())
        return;
    // Cleared before asking, so a cancelled dialog or a failed load leaves nothing loaded; the old
    // bytes may still be in m_image, but Start refuses while m_loaded is false.
    m_loaded = false;
    MORVAN_APP->setText(kNoFile);
    PROG_SIZE->setText(kNoSize);
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Open MORVAN Application Object"),
                                 QStringLiteral("MORVAN Application Object Files|*.bobj;*.BOBJ"), QStringLiteral("bobj")),
                     path))
        return;
    if (LoadApplicationFile(path) != 0) {
        ShowMessage(QStringLiteral("Unable to load the MORVAN application file!\n\n") + m_loadError, kCaptionMessage,
                    MsgIcon::Error);
        return;
    }
    MORVAN_APP->setText(PathFileName(path));
    // Uses m_size, the file's own size, not the padded buffer's length.
    PROG_SIZE->setText(QStringLiteral("%1 bytes").arg(m_size));
    m_loaded = true;
}

void TFormDownloadFile::BitBtn2Click()
{
    // The second test also refuses while a download from the main window is running.
    if (Busy() || DownloadRunning())
        return;
    if (!m_loaded) {
        ShowMessage(QStringLiteral("Select the MORVAN application file to download!"), kCaptionMessage, MsgIcon::Error);
        return;
    }
    if (OpenComm() != 0) {
        // The same failure text goes to the main window's status panel and to the box.
        ShowDownloadStatus(LinkOpenFailureText());
        ShowMessage(LinkOpenFailureText(), kCaptionMessage, MsgIcon::Error);
        return;
    }
    // Reset before each run, so an Abort pressed during an earlier run does not stop this one at
    // its first block.
    FlashAbort = 0;
    // Done before the transfer starts, so the Abort button is enabled while it runs and Open and
    // Start are not.
    SetRunning(true);
    const int result = ProgramApplication(uint8_t(Settings.BoardNodeId));
    SetRunning(false);
    // Closed whatever the result, since the window opened it.
    CloseComm();
    Finished(result, m_lastFailure);
}

int TFormDownloadFile::ProgramApplication(uint8_t unit)
{
    // Cleared first, so Finished never shows a failure line from an earlier run.
    m_lastFailure.clear();
    ProgramHooks hooks;
    hooks.status = [this](const QString& text) { STATUS->setText(text); };
    hooks.progress = [this](int percent) { ProgressBar1->setValue(percent); };
    // The window's own buffer: a new Open is refused while this runs.
    return ::ProgramApplication(unit, m_image.data(), m_loaded ? m_size : 0, hooks, &m_lastFailure);
}

void TFormDownloadFile::Finished(int result, const QString& failure)
{
    const QString detail = failure.isEmpty() ? QString() : QStringLiteral("\n\n") + failure;
    // kProgramNotReady, kProgramLinkError and kProgramEmpty all take the default branch; only the
    // failure cases get the detail line.
    switch (result) {
    case kProgramDone:
        STATUS->setText(QStringLiteral("Download completed"));
        ShowMessage(QStringLiteral("Morvan applicaton downloaded successfully!"), kCaptionMessage, MsgIcon::Information);
        break;
    case kProgramAborted:
        STATUS->setText(QStringLiteral("Download aborted"));
        ShowMessage(QStringLiteral("MORVAN application download aborted!") + detail, kCaptionMessage, MsgIcon::Warning);
        break;
    default:
        STATUS->setText(QStringLiteral("Error occurred"));
        ShowMessage(QStringLiteral("Error downloading MORVAN application!") + detail, kCaptionMessage, MsgIcon::Error);
        break;
    }
}

void TFormDownloadFile::BitBtnAbortClick()
{
    // Outside a run the press is ignored, so FlashAbort is not left at 1 for the next Start, which
    // resets it anyway.
    if (Busy())
        FlashAbort = 1;
}

void TFormDownloadFile::SetRunning(bool running)
{
    SetBusyFlag(running);
    BitBtn3->setEnabled(!running);
    BitBtn2->setEnabled(!running);
    BitBtnAbort->setEnabled(running);
}

