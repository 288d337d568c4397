/*
 * Builds the remote-support dialog. It shows the support e-mail and telephone from the program
 * settings, opens a prefilled mail to that address, and starts a remote-support program whose path
 * comes from a setting. The contact text is rebuilt on each show, so changed settings appear the
 * next time the dialog opens.
 */
#include "ide/about/RemoteSupport.h"

#include "platform/settings/ProgramSettings.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/UiService.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

// Null until created outside this code.
TFormRemoteSupport* FormRemoteSupport = nullptr;

// A relative setting is joined to ProgramDir by plain concatenation, so the result is ProgramDir's
// text followed directly by the setting.
QString RemoteSupportProgramPath()
{
    const QString program = ProgramSettings::RemoteSupportProgram();
    if (QFileInfo(program).isAbsolute())
        return program;
    return ProgramDir() + program;
}

TFormRemoteSupport::TFormRemoteSupport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRemoteSupport"));
    setWindowTitle(QStringLiteral("Remote Support"));
    setModal(true);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto* label2 = new QLabel(
        QStringLiteral("When asked by ZUNA technician start Castovel application and tell your ID and password."), this);
    label2->setWordWrap(true);
    BitBtn2 = new QPushButton(QStringLiteral("Send Mail"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("Start Castovel"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    connect(BitBtn2, &QPushButton::clicked, this, &TFormRemoteSupport::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormRemoteSupport::BitBtn3Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(label2);
    layout->addLayout(buttons);
    resize(420, 180);
}

void TFormRemoteSupport::showEvent(QShowEvent* event)
{
    // Set before the base showEvent, so the dialog appears with the current settings.
    Label1->setText(QStringLiteral("Please contact ZUNA to arrange an appointment for remote support.\n"
                                   "E-mail: %1\nTelephone: %2")
                        .arg(ProgramSettings::SupportEmail(), ProgramSettings::SupportPhone()));
    QDialog::showEvent(event);
}

// The file and execute-bit checks come before the launch; any of the three failures gives the same
// message. The dialog is accepted, and so closed, whether or not the start worked.
void TFormRemoteSupport::BitBtn3Click()
{
    const QString program = RemoteSupportProgramPath();
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable() || !Shell().StartProgram(program, {}))
        ShowMessage(QStringLiteral("Unable to start the remote support program:\n") + program, kCaptionMessage,
                    MsgIcon::Error);
    accept();
}

// Builds mailto:<address>?subject=...&body=..., with QUrlQuery encoding the values. The dialog
// stays open afterwards.
void TFormRemoteSupport::BitBtn2Click()
{
    QUrl mail(QStringLiteral("mailto:") + ProgramSettings::SupportEmail());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Remote Support Request"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("I need remote support."));
    mail.setQuery(query);
    if (!Shell().OpenUrl(mail))
        ShowMessage(QStringLiteral("Unable to open a mail program to write to:\n") + ProgramSettings::SupportEmail(),
                    kCaptionMessage, MsgIcon::Error);
}
