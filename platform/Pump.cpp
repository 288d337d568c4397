/*
 * Runs Qt's pending events once, or runs the hook from SetProcessMessagesHook in their place. Both
 * entry points share the one stored hook.
 */
#include "platform/Pump.h"

#include <QCoreApplication>

namespace {
std::function<void()> g_hook;
}

void ProcessMessages()
{
    // A set hook replaces event processing entirely, for either variant.
    if (g_hook) {
        g_hook();
        return;
    }
    // Without an application object there is no event loop, so nothing happens.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void ProcessMessagesExceptInput()
{
    if (g_hook) {
        g_hook();
        return;
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetProcessMessagesHook(std::function<void()> hook) { g_hook = std::move(hook); }
