#pragma once
#include "platform/Shell.h"

// Opens addresses with the desktop's handlers and starts programs detached.
class QtShell : public ShellService {
public:
    bool OpenUrl(const QUrl& url) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
};
