#include "link/LinkForCommand.h"

#include "app/Settings.h"
#include "link/Exchange.h"

LinkForCommand::LinkForCommand()
{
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
