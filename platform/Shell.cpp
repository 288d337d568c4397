/*
 * Holds the one shell service the program uses; a null from SetShell falls back to a service that
 * refuses every request.
 */
#include "platform/Shell.h"

namespace {
class NoShell : public ShellService {
public:
    bool OpenUrl(const QUrl&) override { return false; }
    bool StartProgram(const QString&, const QStringList&) override { return false; }
};
NoShell g_noShell;
ShellService* g_shell = &g_noShell;
} // namespace

ShellService& Shell() { return *g_shell; }

void SetShell(ShellService* shell) { g_shell = shell ? shell : &g_noShell; }
