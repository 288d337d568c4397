#include "platform/QtUiService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

QMessageBox::Icon ToQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

MsgResult FromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default: return MsgResult::Ok;
    }
}

QString StartPath(const FileDialogRequest& request)
{
    if (request.fileName.isEmpty())
        return request.initialDir;
    if (QFileInfo(request.fileName).isAbsolute() || request.initialDir.isEmpty())
        return request.fileName;
    return QDir(request.initialDir).filePath(request.fileName);
}

QString WithDefaultExt(const QString& path, const QString& ext)
{
    if (ext.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + ext;
}

} // namespace

MsgResult QtUiService::Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    QMessageBox box(ToQt(icon), caption, text, ToQt(buttons), Owner());
    return FromQt(box.exec());
}

QString QtUiService::InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(Owner(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? answer : defaultText;
}

bool QtUiService::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(Owner(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}

bool QtUiService::PasswordQuery(const QString& caption, const QString& prompt, int maxLength, QString& value)
{
    QInputDialog dialog(Owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMaxLength(maxLength);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

bool QtUiService::OpenFileName(const FileDialogRequest& request, QString& path)
{
    QFileDialog::Options options;
    const QString chosen = QFileDialog::getOpenFileName(Owner(), request.title, StartPath(request),
                                                        QtFilterFromPairs(request.filter), nullptr, options);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

bool QtUiService::SaveFileName(const FileDialogRequest& request, QString& path)
{
    QFileDialog::Options options;
    if (!request.confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    const QString chosen = QFileDialog::getSaveFileName(Owner(), request.title, StartPath(request),
                                                        QtFilterFromPairs(request.filter), nullptr, options);
    if (chosen.isEmpty())
        return false;
    path = WithDefaultExt(chosen, request.defaultExt);
    return true;
}

bool QtUiService::SelectFolder(const QString& title, const QString& initialDir, QString& path)
{
    const QString chosen = QFileDialog::getExistingDirectory(Owner(), title, initialDir);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

void QtUiService::ShowException(const QString& text)
{
    QMessageBox::critical(Owner(), ApplicationTitle(), text);
}
