/*
 * Implements the test UI service: each call first appends a Shown record to `shown`, then takes
 * its answer from the queue for its kind, or gives the headless default when that queue is empty.
 * Input boxes, queries and password queries share textAnswers, and open, save and folder dialogs
 * share fileAnswers. A test must therefore enqueue answers in the order the code under test asks
 * for them. Message alone also runs whileMessageShown before it answers.
 */
#include "tests/support/ScriptedUi.h"

namespace {

// The next answer of a queue into value: false when none is left or the answer cancels.
bool TakeAnswer(QQueue<QString>& answers, bool (*cancels)(const QString&), QString& value)
{
    // Nothing scripted counts as Cancel, and value keeps what the caller put in it.
    if (answers.isEmpty())
        return false;
    const QString answer = answers.dequeue();
    // A cancelling answer is still dequeued, so the next dialog gets the answer after it.
    if (cancels(answer))
        return false;
    value = answer;
    return true;
}

// A null text answer cancels its box, an empty path its file dialog.
bool NullCancels(const QString& answer) { return answer.isNull(); }
bool EmptyCancels(const QString& answer) { return answer.isEmpty(); }

} // namespace

MsgResult ScriptedUi::Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    shown.append({QStringLiteral("message"), caption, text, icon, buttons, {}});
    if (whileMessageShown) {
        // The record is copied because the hook may show another box, and appending to shown can
        // move the list's elements away from a reference into it.
        const Shown box = shown.last();
        whileMessageShown(box);
    }
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    // The headless default is the refusing button of each set. For example, YesNo gives No,
    // OkCancel gives Cancel and a plain Ok box gives Ok.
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
    // Unlike a query, an input box has no cancel result. Both a null answer and an empty queue
    // give back defaultText.
    return answer.isNull() ? defaultText : answer;
}

bool ScriptedUi::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    shown.append({QStringLiteral("query"), caption, prompt, MsgIcon::None, MsgButtons::OkCancel, {}});
    return TakeAnswer(textAnswers, NullCancels, value);
}

bool ScriptedUi::PasswordQuery(const QString& caption, const QString& prompt, int, QString& value)
{
    shown.append({QStringLiteral("password"), caption, prompt, MsgIcon::None, MsgButtons::OkCancel, {}});
    return TakeAnswer(textAnswers, NullCancels, value);
}

bool ScriptedUi::OpenFileName(const FileDialogRequest& request, QString& path)
{
    shown.append({QStringLiteral("open"), request.title, request.filter, MsgIcon::None, MsgButtons::OkCancel, request});
    return TakeAnswer(fileAnswers, EmptyCancels, path);
}

bool ScriptedUi::SaveFileName(const FileDialogRequest& request, QString& path)
{
    shown.append({QStringLiteral("save"), request.title, request.filter, MsgIcon::None, MsgButtons::OkCancel, request});
    return TakeAnswer(fileAnswers, EmptyCancels, path);
}

bool ScriptedUi::SelectFolder(const QString& title, const QString&, QString& path)
{
    shown.append({QStringLiteral("folder"), title, {}, MsgIcon::None, MsgButtons::OkCancel, {}});
    return TakeAnswer(fileAnswers, EmptyCancels, path);
}

void ScriptedUi::ShowException(const QString& text)
{
    // Only recorded: no queue is read. Messages() leaves this record out, so tests look for it
    // through shown or Last().
    shown.append({QStringLiteral("exception"), QString(), text, MsgIcon::Error, MsgButtons::Ok, {}});
}

QStringList ScriptedUi::Messages() const
{
    QStringList texts;
    // Only records of kind "message" count. Queries, dialogs and exceptions are skipped.
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message"))
            texts << s.text;
    return texts;
}
