#pragma once
#include <QString>

// The link for one command of a window: opened here when it was closed (and
// then closed again when the command ends), used as it is and left open when
// it was open already (a terminal session's link, for one).
class LinkForCommand {
public:
    LinkForCommand();
    ~LinkForCommand();
    LinkForCommand(const LinkForCommand&) = delete;
    LinkForCommand& operator=(const LinkForCommand&) = delete;

    bool Ok() const { return m_ok; }
    bool OpenedHere() const { return m_openedHere; }

private:
    bool m_ok = false;
    bool m_openedHere = false;
};

// Runs command (returning 0 ok, else a failure) on the link for one command:
// its result, or 1 when the link could not be opened. A link opened for it is
// closed again before this returns.
template <class Command>
int WithLinkForCommand(Command&& command)
{
    LinkForCommand link;
    return link.Ok() ? command() : 1;
}

// What to tell when the link cannot be opened: "Unable to contact Host!" on
// Modbus TCP, "Error Opening Serial Port!" on the serial link.
QString LinkOpenFailureText();

// The link as the download windows show it: "Ethernet" or "COM " + the port
// number; the baud rate "----" on Modbus TCP, 115200 on the service interface,
// else the BaudRates entry of BaudIndex.
QString LinkInterfaceText();
QString LinkBaudText();
