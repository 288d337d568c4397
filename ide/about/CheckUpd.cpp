/*
 * Drives the update dialogs: the on-demand check dialog, the frameless progress window used at
 * start-up, and the start-up check itself. Both download paths ask for a save path and fetch the
 * setup program with FetchAndVerifySetup. They start it only when its signature passed, through
 * StartVerifiedSetup, which leaves the program through the main form's exit handler. The check
 * dialog reads Settings.CheckUpdatesAtStart on each show and writes it back in done(). The
 * start-up path reports transfer progress through the global FormUpd, and shows no progress when
 * that is null.
 */
#include "ide/about/CheckUpd.h"

#include "platform/settings/Settings.h"
#include "ide/main/Main.h"
#include "ide/about/UpdateCheck.h"
#include "link/OwnVersion.h"
#include "platform/Paths.h"
#include "platform/Pump.h"
#include "platform/ScreenCentre.h"
#include "platform/Shell.h"
#include "platform/UiService.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

// Created outside this code; FormUpd is checked for null at each use here.
TFormCheckUpd* FormCheckUpd = nullptr;
TFormUpd* FormUpd = nullptr;

namespace {

// Fifteen seconds for the version text when the user asks; the silent start-up check uses its own
// shorter limit.
constexpr int kOnDemandTimeoutMs = 15000;

// The save dialog of the setup program, in the documents folder.
bool AskSetupPath(QString& path)
{
    // Prefills folder and file name so the user normally only confirms; when this returns false,
    // callers stop without a message.
    FileDialogRequest request =
        FileRequest(QStringLiteral("Save Setup File"), QStringLiteral("Setup Files|*.exe"), QStringLiteral("exe"));
    request.initialDir = DocumentsDir();
    request.fileName = QString::fromLatin1(kSetupFileName);
    return AskSaveFile(request, path);
}

// The reason comes from SetupFetch; by the time this is shown, VerifyDownloadedSetup has already
// removed the file.
void TellVerificationFailed(const QString& reason)
{
    ShowMessage(QStringLiteral("The downloaded update could not be verified (%1) and was deleted.").arg(reason),
                kCaptionMessage, MsgIcon::Error);
}

// Starts a verified setup program when this system can run it, then leaves the
// program through its normal exit; otherwise tells where the file was saved.
void StartVerifiedSetup(const QString& path)
{
    // CanStartHere looks at the file's first bytes; a file it rejects stays on disk and the user
    // is told where it is.
    if (!CanStartHere(path)) {
        ShowMessage(QStringLiteral("The update was saved as\n%1\nIt cannot be started on this system.").arg(path),
                    kCaptionMessage, MsgIcon::Information);
        return;
    }
    // Adds the owner execute bit so the shell can run the download as a program.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    if (!Shell().StartProgram(path, {})) {
        ShowMessage(QStringLiteral("Unable to start the update:\n") + path, kCaptionMessage, MsgIcon::Error);
        return;
    }
    // Exit is requested only after a successful start, through the main form's normal exit
    // handler.
    if (Form1)
        Form1->Exit1Click();
}

} // namespace

// Widgets are built in code; Update_Link is a plain label made clickable through this dialog's
// event filter, and FormShow hides it until a newer version is found.
TFormCheckUpd::TFormCheckUpd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCheckUpd"));
    setWindowTitle(QStringLiteral("Check Updates"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    Current_Ver = new QLabel(this);
    Current_Ver->setObjectName(QStringLiteral("Current_Ver"));
    Latest_Ver = new QLabel(this);
    Latest_Ver->setObjectName(QStringLiteral("Latest_Ver"));
    Update_Link = new QLabel(QStringLiteral("Download Update"), this);
    Update_Link->setObjectName(QStringLiteral("Update_Link"));
    Update_Link->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
    Update_Link->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so its mouse releases are caught in eventFilter.
    Update_Link->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Check for update at startup"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Accepting reaches done(), which stores the check box setting.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Current_Ver);
    layout->addWidget(Latest_Ver);
    layout->addWidget(Update_Link);
    layout->addWidget(CheckBox1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(320, 160);
}

// A mouse release on the link starts the download; the event is still handed to QDialog so its
// normal handling continues.
bool TFormCheckUpd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Update_Link && event->type() == QEvent::MouseButtonRelease)
        Update_LinkClick();
    return QDialog::eventFilter(watched, event);
}

void TFormCheckUpd::showEvent(QShowEvent* event)
{
    // The base runs first so the dialog is on screen before FormShow blocks on the network fetch.
    QDialog::showEvent(event);
    FormShow();
}

void TFormCheckUpd::FormShow()
{
    CheckBox1->setChecked(Settings.CheckUpdatesAtStart != 0);
    Update_Link->hide();
    // The dialog is reused, so colour and link are reset from any earlier show.
    Latest_Ver->setStyleSheet(QStringLiteral("color: black;"));
    // Fills OwnVersionMajor, which is read just below.
    ReadOwnVersion();
    Current_Ver->setText(QStringLiteral("Current Version: ") + OwnVersionMajor);
    QString latest = QStringLiteral("???");
    // Placeholder shown while the blocking fetch runs; it is replaced afterwards.
    Latest_Ver->setText(QStringLiteral("Latest Version: ") + latest);
    QString line;
    if (!FetchLatestVersionLine(line, kOnDemandTimeoutMs)) {
        ShowMessage(QStringLiteral("Cannot check for updates! Check Internet connection and try again."),
                    kCaptionMessage, MsgIcon::Error);
    } else {
        latest = line;
        if (IsNewerVersion(line, OwnVersionMajor)) {
            Latest_Ver->setStyleSheet(QStringLiteral("color: red;"));
            Update_Link->show();
        }
    }
    Latest_Ver->setText(QStringLiteral("Latest Version: ") + latest);
}

// A cancelled save dialog or a failed transfer ends silently here, and no progress callback is
// passed; DownloadAndRunUpdate, by contrast, reports a failed transfer.
void TFormCheckUpd::Update_LinkClick()
{
    QString path;
    if (!AskSetupPath(path))
        return;
    WaitCursor cursor;
    const SetupFetch fetched = FetchAndVerifySetup(path, {});
    if (!fetched.downloaded)
        return;
    if (!fetched.verified) {
        // The normal cursor is put back before the verification message.
        cursor.Restore();
        TellVerificationFailed(fetched.reason);
        return;
    }
    ShowMessage(QStringLiteral("Download Completed!"), kCaptionMessage, MsgIcon::Information);
    cursor.Restore();
    // Starting the setup ends the program, so the user is asked first.
    if (Ui().Message(QStringLiteral("Do you want to apply the update now?"), kCaptionRequest, MsgIcon::Information,
                     MsgButtons::YesNo) == MsgResult::Yes)
        StartVerifiedSetup(path);
}

// Stores the check box as 1 or 0.
void TFormCheckUpd::FormClose() { Settings.CheckUpdatesAtStart = CheckBox1->isChecked() ? 1 : 0; }

// Every way of closing (OK, Escape, the window's close button) ends in done(), so the setting is
// written on each close.
void TFormCheckUpd::done(int result)
{
    FormClose();
    QDialog::done(result);
}

TFormUpd::TFormUpd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormUpd"));
    // Frameless, so the style sheet below draws the only border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* label = new QLabel(QStringLiteral("Download update in progress..."), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ProgressBar1);
    setStyleSheet(QStringLiteral("TFormUpd { border: 1px solid #445; }"));
    resize(320, 70);
    // Centred once, at construction.
    CentreOnScreen(this, ScreenPart::Whole);
}

// Sets the bar to the rounded percentage; e.g. 1500 of 4000 bytes gives 37.5, shown as 38. A total
// of 0 leaves the bar unchanged. ProcessMessages lets the window repaint during the blocking
// transfer.
void TFormUpd::OnProgress(qint64 received, qint64 total)
{
    if (total != 0)
        ProgressBar1->setValue(int(std::lround(double(received) / double(total) * 100.0)));
    ProcessMessages();
}

// Silent when IsUpdateAvailable is false, which includes a failed check. Otherwise it asks, shows
// the progress window and hides it again once DownloadAndRunUpdate returns.
void RunStartupUpdateCheck()
{
    if (!IsUpdateAvailable())
        return;
    if (Ui().Message(QStringLiteral("An update is available. Do you want to download the update now?"),
                     kCaptionRequest, MsgIcon::Information, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (FormUpd)
        FormUpd->show();
    // Events are processed so the progress window is painted before the transfer blocks.
    ProcessMessages();
    DownloadAndRunUpdate();
    if (FormUpd)
        FormUpd->hide();
}

// The same sequence as the dialog's link, but with progress sent to FormUpd and a message when the
// transfer fails.
void DownloadAndRunUpdate()
{
    QString path;
    if (!AskSetupPath(path))
        return;
    WaitCursor cursor;
    const SetupFetch fetched = FetchAndVerifySetup(path, [](qint64 received, qint64 total) {
        if (FormUpd)
            FormUpd->OnProgress(received, total);
    });
    // The cursor is restored before any of the messages below.
    cursor.Restore();
    if (!fetched.downloaded) {
        ShowMessage(QStringLiteral("Unable to download the update."), kCaptionMessage, MsgIcon::Error);
        return;
    }
    if (!fetched.verified) {
        TellVerificationFailed(fetched.reason);
        return;
    }
    StartVerifiedSetup(path);
}
