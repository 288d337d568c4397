#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// The shell's services: opening an address or a document and starting a program.
// The program installs one that acts; tests install one that records.
class ShellService {
public:
    virtual ~ShellService() = default;
    virtual bool OpenUrl(const QUrl& url) = 0;
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

ShellService& Shell();
// nullptr restores the default, which does nothing and reports failure.
void SetShell(ShellService* shell);
