#include "tests/support/ScriptedUi.h"

MsgResult ScriptedUi::Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    shown.append({QStringLiteral("message"), caption, text, icon, buttons, {}});
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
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

QString ScriptedUi::InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    shown.append({QStringLiteral("input"), caption, prompt, MsgIcon::None, MsgButtons::OkCancel, {}});
    if (textAnswers.isEmpty())
        return defaultText;
    const QString answer = textAnswers.dequeue();
    return answer.isNull() ? defaultText : answer;
}

bool ScriptedUi::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    shown.append({QStringLiteral("query"), caption, prompt, MsgIcon::None, MsgButtons::OkCancel, {}});
    if (textAnswers.isEmpty())
        return false;
    const QString answer = textAnswers.dequeue();
    if (answer.isNull())
        return false;
    value = answer;
    return true;
}

bool ScriptedUi::PasswordQuery(const QString& caption, const QString& prompt, int, QString& value)
{
    shown.append({QStringLiteral("password"), caption, prompt, MsgIcon::None, MsgButtons::OkCancel, {}});
    if (textAnswers.isEmpty())
        return false;
    const QString answer = textAnswers.dequeue();
    if (answer.isNull())
        return false;
    value = answer;
    return true;
}

bool ScriptedUi::OpenFileName(const FileDialogRequest& request, QString& path)
{
    shown.append({QStringLiteral("open"), request.title, request.filter, MsgIcon::None, MsgButtons::OkCancel, request});
    if (fileAnswers.isEmpty())
        return false;
    const QString answer = fileAnswers.dequeue();
    if (answer.isEmpty())
        return false;
    path = answer;
    return true;
}

bool ScriptedUi::SaveFileName(const FileDialogRequest& request, QString& path)
{
    shown.append({QStringLiteral("save"), request.title, request.filter, MsgIcon::None, MsgButtons::OkCancel, request});
    if (fileAnswers.isEmpty())
        return false;
    const QString answer = fileAnswers.dequeue();
    if (answer.isEmpty())
        return false;
    path = answer;
    return true;
}

bool ScriptedUi::SelectFolder(const QString& title, const QString&, QString& path)
{
    shown.append({QStringLiteral("folder"), title, {}, MsgIcon::None, MsgButtons::OkCancel, {}});
    if (fileAnswers.isEmpty())
        return false;
    const QString answer = fileAnswers.dequeue();
    if (answer.isEmpty())
        return false;
    path = answer;
    return true;
}

void ScriptedUi::ShowException(const QString& text)
{
    shown.append({QStringLiteral("exception"), QString(), text, MsgIcon::Error, MsgButtons::Ok, {}});
}

QStringList ScriptedUi::Messages() const
{
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message"))
            texts << s.text;
    return texts;
}
