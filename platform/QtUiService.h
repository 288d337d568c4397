#pragma once
#include "platform/UiService.h"

// The UI service that shows real dialogs, each owned by the program's
// topmost window and shown above it (platform/BoxOwner.h).
class QtUiService : public UiService {
public:
    QtUiService();
    MsgResult Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override;
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool PasswordQuery(const QString& caption, const QString& prompt, int maxLength, QString& value) override;
    bool OpenFileName(const FileDialogRequest& request, QString& path) override;
    bool SaveFileName(const FileDialogRequest& request, QString& path) override;
    bool SelectFolder(const QString& title, const QString& initialDir, QString& path) override;
    void ShowException(const QString& text) override;
};
