#pragma once
#include "platform/Shell.h"

#include <QList>

// A shell for tests: records what it was asked to open or start.
class RecordingShell : public ShellService {
public:
    RecordingShell() { SetShell(this); }
    ~RecordingShell() override { SetShell(nullptr); }
    bool OpenUrl(const QUrl& url) override
    {
        opened << url;
        return openResult;
    }
    bool StartProgram(const QString& program, const QStringList&) override
    {
        started << program;
        return startResult;
    }
    QList<QUrl> opened;
    QStringList started;
    bool openResult = true;
    bool startResult = true;
};
