#pragma once
#include <QString>
#include <QStringList>

// Captions of the program's message boxes.
inline const QString kCaptionMessage = QStringLiteral("System Message");
inline const QString kCaptionError = QStringLiteral("System Error");
inline const QString kCaptionRequest = QStringLiteral("System Request");
inline const QString kCaptionInformation = QStringLiteral("System Information");

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

// What a file dialog is asked for.
struct FileDialogRequest {
    QString title;
    QString filter;        // "MORVAN Source Files|*.mrv" style: pairs of caption|pattern
    QString defaultExt;    // without the dot; the dialog gives it to a name typed without one
    QString initialDir;
    QString fileName;      // proposed file name or path
    bool mustExist = false;         // open: the file and its path must exist
    bool confirmOverwrite = false;  // save: ask before replacing a file
};

// Every message box, input box and file dialog of the program goes through this
// service. The program installs one that shows real dialogs; tests install one
// that answers from a script and records what was asked.
class UiService {
public:
    virtual ~UiService() = default;

    virtual MsgResult Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) = 0;
    // The answer, or the default text when the box is cancelled (as an input box does).
    virtual QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText) = 0;
    // An input query: true on OK with the answer in value; false on Cancel (value unchanged).
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // A masked input query (passwords): as InputQuery, the text is not echoed.
    virtual bool PasswordQuery(const QString& caption, const QString& prompt, int maxLength, QString& value) = 0;
    // True with the chosen path on OK.
    virtual bool OpenFileName(const FileDialogRequest& request, QString& path) = 0;
    virtual bool SaveFileName(const FileDialogRequest& request, QString& path) = 0;
    virtual bool SelectFolder(const QString& title, const QString& initialDir, QString& path) = 0;
    // The application's standard display of an exception that reached the top.
    virtual void ShowException(const QString& text) = 0;
};

// The service in use. Without one installed, a headless service answers every
// question with its default (OK, No, Cancel) and shows nothing.
UiService& Ui();
// Installs a service; nullptr restores the headless default. The caller keeps ownership.
void SetUi(UiService* service);

// Shorthands for the usual boxes.
inline void ShowMessage(const QString& text, const QString& caption, MsgIcon icon)
{
    Ui().Message(text, caption, icon, MsgButtons::Ok);
}
// A Yes/No question; true for Yes.
inline bool AskYesNo(const QString& text, const QString& caption, MsgIcon icon)
{
    return Ui().Message(text, caption, icon, MsgButtons::YesNo) == MsgResult::Yes;
}

// The file dialog of one kind of file: title, "caption|pattern" filter and
// the extension a name without one gets.
FileDialogRequest FileRequest(const QString& title, const QString& filter, const QString& defaultExt);
// Whether a save dialog asks before it replaces a file.
enum class ReplacePrompt { Ask, None };
// Asks for a file to save to (replacing a file is confirmed unless the kind
// of file says otherwise) or to open (it must exist): false when the user
// cancelled.
bool AskSaveFile(const FileDialogRequest& kind, QString& path, ReplacePrompt replace = ReplacePrompt::Ask);
bool AskOpenFile(const FileDialogRequest& kind, QString& path);

// The application's title (the task-bar name); the caption of exception reports.
const QString& ApplicationTitle();
void SetApplicationTitle(const QString& title);

// Splits a "caption|pattern|caption|pattern" filter into Qt's "caption (pattern);;..." form.
QString QtFilterFromPairs(const QString& filter);
