/*
 * Holds the program's UI service and its title. The default is a headless service that answers
 * every message box with No, Cancel, Abort or Ok, and every query or file dialog with false.
 * QtFilterFromPairs turns a "caption|patterns" filter into Qt's filter syntax. AskSaveFile and
 * AskOpenFile copy a FileDialogRequest, set its overwrite or must-exist flag, and pass it to
 * whichever service is installed.
 */
#include "platform/UiService.h"

namespace {

class HeadlessUi : public UiService {
public:
    MsgResult Message(const QString&, const QString&, MsgIcon, MsgButtons buttons) override
    {
        // With no user, the answer that declines is chosen: No for yes/no questions, Cancel for OK
        // or retry boxes, and Abort for abort/retry/ignore.
        switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgResult::No;
        case MsgButtons::OkCancel:
        case MsgButtons::RetryCancel: return MsgResult::Cancel;
        case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
        case MsgButtons::Ok: break;
        }
        return MsgResult::Ok;
    }
    // Returns the default text unchanged, as though the user had accepted it.
    QString InputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    bool PasswordQuery(const QString&, const QString&, int, QString&) override { return false; }
    bool OpenFileName(const FileDialogRequest&, QString&) override { return false; }
    bool SaveFileName(const FileDialogRequest&, QString&) override { return false; }
    bool SelectFolder(const QString&, const QString&, QString&) override { return false; }
    void ShowException(const QString&) override {}
};

HeadlessUi g_headless;
UiService* g_ui = &g_headless;

QString g_applicationTitle;

} // namespace

const QString& ApplicationTitle() { return g_applicationTitle; }

void SetApplicationTitle(const QString& title) { g_applicationTitle = title; }

UiService& Ui() { return *g_ui; }

// A null service restores the headless one, so Ui() always has an object to return.
void SetUi(UiService* service) { g_ui = service ? service : &g_headless; }

QString QtFilterFromPairs(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts come in caption and pattern pairs, and an odd last part is dropped:
    // "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

FileDialogRequest FileRequest(const QString& title, const QString& filter, const QString& defaultExt)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    return request;
}

bool AskSaveFile(const FileDialogRequest& kind, QString& path, ReplacePrompt replace)
{
    FileDialogRequest request = kind;
    // The request is a copy, so kind stays unchanged; only ReplacePrompt::Ask turns the overwrite
    // question on.
    request.confirmOverwrite = replace == ReplacePrompt::Ask;
    return Ui().SaveFileName(request, path);
}

bool AskOpenFile(const FileDialogRequest& kind, QString& path)
{
    FileDialogRequest request = kind;
    request.mustExist = true;
    return Ui().OpenFileName(request, path);
}
