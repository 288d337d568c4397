/*
 * Opens the link for the length of one command only when it is closed, remembering that it did so
 * it can close it again, and builds the texts that show the link's interface and baud rate.
 */
#include "link/LinkForCommand.h"

#include "platform/settings/Settings.h"
#include "link/Exchange.h"

#include <iterator>

LinkForCommand::LinkForCommand()
{
    // An open link is reused and never closed here, since m_openedHere stays false.
    if (LinkOpen == 1) {
        m_ok = true;
        return;
    }
    m_ok = OpenComm() == 0;
    m_openedHere = m_ok;
}

LinkForCommand::~LinkForCommand()
{
    if (m_openedHere)
        CloseComm();
}

QString LinkOpenFailureText()
{
    return Settings.LinkIsEthernet == 1 ? QStringLiteral("Unable to contact Host!")
                                        : QStringLiteral("Error Opening Serial Port!");
}

QString LinkInterfaceText()
{
    return Settings.LinkIsEthernet == 1 ? QStringLiteral("Ethernet") : QStringLiteral("COM %1").arg(Settings.ComPort);
}

QString LinkBaudText()
{
    if (Settings.LinkIsEthernet == 1)
        return QStringLiteral("----");
    // The service interface always uses BaudRates entry 4, whatever BaudIndex holds.
    constexpr uint32_t kServiceBaudIndex = 4;
    const uint32_t index = Settings.ServiceInterface == 1 ? kServiceBaudIndex : Settings.BaudIndex;
    return index < std::size(BaudRates) ? QString::number(BaudRates[index]) : QStringLiteral("?");
}
