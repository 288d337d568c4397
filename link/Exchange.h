#pragma once
#include "link/Crc16.h"
#include "link/LinkState.h"

#include <cstdint>

class TModbusTcpClient;

// The register exchange: every access of the program to the board is a read of
// holding registers (function 3) or a write of registers (function 16) to one
// unit, as Modbus RTU on the serial port or as Modbus TCP, chosen by
// Settings.LinkIsEthernet when the link is opened.
//
// Results: 0 = ok. Serial reads: 1 = no reply, an exception reply, a short reply,
// given up through CommAbort, the link not open or a count out of range; 2 = the
// reply's unit or function differs; 3 = its byte count is not 2 x count; 4 = CRC
// error. Writes and every TCP failure: 1. LastLinkFailure tells the calling
// thread the cause. None of these functions shows anything or processes GUI
// events.
//
// Threads: one exchange at a time. Each call holds the link lock for its whole
// length, retries included (CommBusy is 1 meanwhile); a caller on another thread
// waits for it. OpenComm and CloseComm take the lock too.

// Opens the link: 0, or 1 when the port or the connection could not be opened.
int OpenComm();
// Closes the link; always 0.
int CloseComm();
// TCP link: CloseComm then OpenComm. Nothing on the serial link.
void ReconnectEthernet();

// Every read hands its registers to the caller's buffer, under the link lock,
// so that no other exchange (the scope's reader on its thread among them) can
// replace them before the caller has them:
// - ReadRegValue: 1 register as its value, or 2 as one 32-bit value, the first
//   register the high half (any other count is refused);
// - ReadRegWords: count (1..125) register values;
// - ReadRegsTo: the 2 x count data bytes in wire order (byte 2i = high byte of
//   register i).
int ReadRegValue(uint8_t unit, uint16_t first, uint16_t count, uint32_t& value);
int ReadRegWords(uint8_t unit, uint16_t first, uint16_t count, uint16_t* words);
int ReadRegsTo(uint8_t unit, uint16_t first, uint16_t count, uint8_t* wireBytes);
// The shared result of the last ReadRegs (1 register: RegValue := its value; 2
// registers: RegValue := first << 16 | second; more: RegBuffer := the data in
// wire order, RegValue unchanged). No part of the program takes its data from
// there; the reads above leave RegValue and RegBuffer alone.
int ReadRegs(uint8_t unit, uint16_t first, uint16_t count);

// Writes count (1..123) registers from first. data: 1 register: one uint16_t
// holding the value; 2 registers: one uint32_t, first register = its high half;
// more: a byte image in wire order (byte 2i = high byte of register i).
int WriteRegs(uint8_t unit, uint16_t first, uint16_t count, const void* data);
// As WriteRegs with a single attempt: no retry and no reconnect, whatever
// CommAbort says (for a caller that must not hold the link up, such as the end
// of a scope run).
int WriteRegsOnce(uint8_t unit, uint16_t first, uint16_t count, const void* data);
// Sends one write request and does not wait for its reply (serial): 0, or 1 when
// the TCP client fails. For the command after which the board changes its baud rate.
int WriteRegsNoWait(uint8_t unit, uint16_t first, uint16_t count, const void* data);

// Serial link: closes the port and opens it again at baud (the link's other
// settings kept), both its queues discarded: 0; 1 when it could not be opened
// again (the link is then closed) or the link is not an open serial link. The
// next OpenComm uses the settings' rate again. (The firmware update follows
// the board to the rate of its boot code this way.)
int ReopenSerialPort(uint32_t baud);

// The Modbus TCP client of the link (its time-out is part of the link's state).
TModbusTcpClient& TCPModBus();

// Closes the link and puts the link state and the TCP client back as at start-up (for tests).
void ResetLink();
