// What the serial line brings back after a request: the first byte chooses a
// read of 1..125 registers or a write, and the options of the line; every
// attempt gets the rest of the input as its reply.
#include "fuzz/FuzzInput.h"
#include "link/LinkState.h"
#include "link/RtuTransport.h"
#include "tests/support/ScriptedSerialLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    ResetLinkState();
    Settings = SettingsRecord{};
    Settings.ServiceInterface = data[0] & 1;
    Settings.Rs422HalfDuplex = (data[0] >> 1) & 1;
    const bool write = (data[0] & 4) != 0;
    const uint16_t count = uint16_t(1 + data[1] % (write ? kMaxWriteRegisters : kMaxReadRegisters));
    const ScriptedSerialLine::Bytes reply(data + 2, data + size);
    ScriptedSerialLine line;
    line.chunk = 1 + data[0] % 7;
    line.respond = [&reply](const ScriptedSerialLine::Bytes&) { return reply; };
    RtuTransport rtu([&line]() -> SerialLine* { return &line; });
    if (rtu.Open() != 0)
        return 0;
    uint16_t values[kMaxReadRegisters] = {};
    if (write)
        rtu.WriteRegisters(1, 0x3000, count, values);
    else
        rtu.ReadRegisters(1, 0x3000, count, values);
    FUZZ_CHECK(RxCount <= uint32_t(kFrameSize));
    rtu.Close();
    return 0;
}
