#pragma once
#include "platform/UiService.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

// A UI service for tests: answers from queues that the test fills, records
// everything that was asked. An empty queue gives the headless default answer.
class ScriptedUi : public UiService {
public:
    struct Shown {
        QString kind; // "message", "input", "query", "password", "open", "save", "folder", "exception"
        QString caption;
        QString text;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        FileDialogRequest file;
    };

    ScriptedUi() { SetUi(this); }
    ~ScriptedUi() override { SetUi(nullptr); }

    QQueue<MsgResult> messageAnswers;
    // Answers of input boxes and queries; a null QString stands for Cancel.
    QQueue<QString> textAnswers;
    // Paths for file and folder dialogs; an empty string stands for Cancel.
    QQueue<QString> fileAnswers;
    QList<Shown> shown;
    // Runs while a message box is up, before it is answered: what reaches the
    // program while the user reads the box (a timer's tick, a window
    // manager's close), as a real box's own event loop would deliver it.
    std::function<void(const Shown&)> whileMessageShown;

    MsgResult Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool PasswordQuery(const QString& caption, const QString& prompt, int maxLength, QString& value) override;
    bool OpenFileName(const FileDialogRequest& request, QString& path) override;
    bool SaveFileName(const FileDialogRequest& request, QString& path) override;
    bool SelectFolder(const QString& title, const QString& initialDir, QString& path) override;
    void ShowException(const QString& text) override;

    // The texts of the message boxes shown so far.
    QStringList Messages() const;
    const Shown* Last() const { return shown.isEmpty() ? nullptr : &shown.last(); }
};
