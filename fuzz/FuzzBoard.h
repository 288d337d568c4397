#pragma once
// A board on the serial line for the targets of the board services: the
// program's own register exchange and RTU framing run against it through the
// program's port. Each request is answered as the input says (one byte: a good
// reply, whose register values come from the input too, an exception, silence,
// a reply cut short, a bad CRC, a reply from another unit); once the input is
// used up, the board answers as a board that keeps what is written would
// (block-transfer status and remote SDO handshake included), so that every
// job comes to its end. Waits go to a fake clock and cost no time.
#include "platform/settings/Settings.h"
#include "fuzz/FuzzInput.h"
#include "link/BlockTransfer.h"
#include "link/Crc16.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/Serial.h"
#include "platform/Clock.h"
#include "tests/support/ScriptedSerialLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

enum class FuzzReply { Good, Exception, Silence, Cut, BadCrc, OtherUnit, Model };

// One request the board saw, with how it was answered.
struct FuzzRequest {
    uint8_t unit = 0;
    uint8_t function = 0;
    uint16_t first = 0;
    uint16_t count = 0;
    std::vector<uint16_t> values; // a write's, or a good read reply's
    FuzzReply reply = FuzzReply::Model;
    // What the program takes for a success: a whole reply with its header (the
    // CRC of a write's reply is not checked).
    bool accepted = false;
    bool Write() const { return function == 16; }
};

// The program's port, on a scripted line.
class FuzzPort : public TSerial {
public:
    ScriptedSerialLine line;
    bool Open(const QString& name, uint32_t baud) override { return line.Open(name, baud); }
    bool Close() override { return line.Close(); }
    bool IsOpen() const override { return line.IsOpen(); }
    bool Write(const uint8_t* buffer, uint32_t n) override { return line.Write(buffer, n); }
    int Receive(uint8_t* buffer, uint32_t n, int timeoutMs) override { return line.Receive(buffer, n, timeoutMs); }
    void Purge(bool in, bool out) override { line.Purge(in, out); }
    void DelaymSec(int ms) override { line.DelaymSec(ms); }
};

class FuzzBoard {
public:
    using Bytes = ScriptedSerialLine::Bytes;

    // Points the settings at a serial link to unit 1 of the board type.
    FuzzBoard(const uint8_t* data, size_t size, uint32_t targetBoard = 0) : m_data(data), m_size(size)
    {
        ResetLink();
        Settings = SettingsRecord{};
        Settings.LinkIsEthernet = 0;
        Settings.BoardNodeId = 1;
        Settings.TargetBoard = targetBoard;
        SetClock(&m_clock);
        m_port.line.respond = [this](const Bytes& request) { return Answer(request); };
        SerialPort = &m_port;
    }
    ~FuzzBoard()
    {
        CloseComm();
        ResetLink();
        SerialPort = nullptr;
        SetClock(nullptr);
        Settings = SettingsRecord{};
    }
    FuzzBoard(const FuzzBoard&) = delete;
    FuzzBoard& operator=(const FuzzBoard&) = delete;

    bool Open() { return OpenComm() == 0; }

    // The next input byte (0 when none is left).
    uint8_t Take() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    bool InputLeft() const { return m_pos < m_size; }
    // From here on the board answers as its model does.
    void StopFuzzing() { m_pos = m_size; }

    std::vector<uint16_t> regs = std::vector<uint16_t>(65536, 0);
    std::vector<FuzzRequest> requests;
    FakeClock& Clock() { return m_clock; }

    // What the write-block commands took from the window, in order: the block
    // length's registers each, as wire-order bytes.
    QByteArray blocksWritten;

    // Whether an exchange among the requests from index from failed as the
    // program sees it: three attempts of the same request none accepted.
    bool ExchangeFailedSince(size_t from) const
    {
        int misses = 0;
        for (size_t i = from; i < requests.size(); ++i) {
            const FuzzRequest& r = requests[i];
            const bool same = i > from && SameRequest(r, requests[i - 1]);
            if (!same)
                misses = 0;
            if (r.accepted) {
                misses = 0;
                continue;
            }
            if (++misses == 3)
                return true;
        }
        return false;
    }

    // The accepted writes from index from, in order.
    std::vector<const FuzzRequest*> AcceptedWrites(size_t from = 0) const
    {
        std::vector<const FuzzRequest*> writes;
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].Write() && requests[i].accepted)
                writes.push_back(&requests[i]);
        return writes;
    }

    // Every accepted write since index from sent what the board held in
    // board (a copy of regs taken before), but for the registers skip names.
    template <class Skip> bool WritesMatch(const std::vector<uint16_t>& held, size_t from, Skip skip) const
    {
        for (const FuzzRequest* w : AcceptedWrites(from))
            for (size_t i = 0; i < w->values.size(); ++i) {
                const uint16_t reg = uint16_t(w->first + i);
                if (!skip(reg) && w->values[i] != held[reg]) {
                    std::fprintf(stderr, "register 0x%04X: written 0x%04X, read 0x%04X\n", reg, w->values[i], held[reg]);
                    return false;
                }
            }
        return true;
    }

private:
    static bool SameRequest(const FuzzRequest& a, const FuzzRequest& b)
    {
        return a.unit == b.unit && a.function == b.function && a.first == b.first && a.count == b.count &&
               (!a.Write() || a.values == b.values);
    }

    static Bytes WithCrc(Bytes frame)
    {
        const uint16_t crc = Crc16(frame.data(), uint8_t(frame.size()));
        frame.push_back(uint8_t(crc >> 8));
        frame.push_back(uint8_t(crc & 0xFF));
        return frame;
    }

    FuzzReply NextReply()
    {
        if (!InputLeft())
            return FuzzReply::Model;
        switch (Take() % 8) {
        case 3: return FuzzReply::Exception;
        case 4: return FuzzReply::Silence;
        case 5: return FuzzReply::Cut;
        case 6: return FuzzReply::BadCrc;
        case 7: return FuzzReply::OtherUnit;
        default: return FuzzReply::Good;
        }
    }

    Bytes Answer(const Bytes& frame)
    {
        if (frame.size() < 8)
            return {};
        FuzzRequest r;
        r.unit = frame[0];
        r.function = frame[1];
        r.first = uint16_t(frame[2] << 8 | frame[3]);
        r.count = frame[5];
        if (r.Write())
            for (int i = 0; i < r.count && size_t(8 + 2 * i) < frame.size(); ++i)
                r.values.push_back(uint16_t(frame[7 + 2 * i] << 8 | frame[8 + 2 * i]));
        if (r.unit == 0) { // a broadcast: done, and nobody answers
            r.accepted = true;
            Store(r);
            requests.push_back(r);
            return {};
        }
        r.reply = NextReply();
        Bytes good;
        if (r.Write()) {
            good = WithCrc(Bytes(frame.begin(), frame.begin() + 6));
        } else {
            good = {r.unit, r.function, uint8_t(2 * r.count)};
            for (int i = 0; i < r.count; ++i) {
                const uint16_t reg = uint16_t(r.first + i);
                uint16_t value = regs[reg];
                if (r.reply == FuzzReply::Good && InputLeft())
                {
                    const uint8_t high = Take();
                    value = uint16_t(high << 8 | Take());
                }
                r.values.push_back(value);
                good.push_back(uint8_t(value >> 8));
                good.push_back(uint8_t(value & 0xFF));
            }
            good = WithCrc(good);
        }
        Bytes reply;
        switch (r.reply) {
        case FuzzReply::Good:
        case FuzzReply::Model: reply = good; break;
        case FuzzReply::Exception: reply = WithCrc({r.unit, uint8_t(r.function | 0x80), uint8_t(1 + Take() % 4)}); break;
        case FuzzReply::Silence: break;
        case FuzzReply::Cut: reply = Bytes(good.begin(), good.begin() + Take() % good.size()); break;
        case FuzzReply::BadCrc: reply = good; reply.back() ^= uint8_t(1 + Take() % 255); break;
        case FuzzReply::OtherUnit: {
            Bytes other = good;
            other[0] = uint8_t(r.unit + 1 + Take() % 254);
            reply = WithCrc(Bytes(other.begin(), other.end() - 2));
            break;
        }
        }
        r.accepted = r.reply == FuzzReply::Good || r.reply == FuzzReply::Model ||
                     (r.Write() && r.reply == FuzzReply::BadCrc);
        if (r.accepted)
            Store(r);
        requests.push_back(r);
        return reply;
    }

    // What the board keeps of a request it carried out.
    void Store(const FuzzRequest& r)
    {
        for (size_t i = 0; i < r.values.size(); ++i)
            regs[uint16_t(r.first + i)] = r.values[i];
        if (!r.Write())
            return;
        for (size_t i = 0; i < r.values.size(); ++i)
            Carry(uint16_t(r.first + i), r.values[i]);
    }

    // The board's side of the block transfer and of the remote SDO block.
    void Carry(uint16_t reg, uint16_t value)
    {
        if (reg == kRegBtCommand) {
            const uint8_t area = uint8_t(value >> 8);
            const uint8_t operation = uint8_t(value & 0xFF);
            if (operation == kOpWriteBlock)
                for (int i = 0; i < std::min<int>(regs[kRegBtBlockLength], kBtWindowRegisters); ++i)
                    blocksWritten.append(char(regs[kRegBtWindow + i] >> 8)).append(char(regs[kRegBtWindow + i] & 0xFF));
            if (operation == kOpOpen)
                regs[kRegBtStatus] = uint16_t(area << 8);
            else if (operation == kOpEnd)
                regs[kRegBtStatus] = 0;
            return;
        }
        // The request block's first register (0x200, 0x210 on the QMZ board):
        // its high byte holds the handshake.
        const uint16_t request = Settings.TargetBoard == 1 ? 0x210 : 0x200;
        if (reg == uint16_t(request + 4)) { // the block is written whole; act on its last register
            const uint16_t response = uint16_t(request + 5);
            const uint8_t control = uint8_t(regs[request] >> 8);
            for (int i = 0; i < 5; ++i)
                regs[uint16_t(response + i)] = regs[uint16_t(request + i)];
            const uint8_t handshake = uint8_t(control >> 6);
            const uint8_t answer = handshake == 1 ? 2 : 0; // new request: done; acknowledge: idle
            regs[response] = uint16_t((uint8_t((control & 0x3F) | answer << 6)) << 8 | (regs[request] & 0xFF));
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    FakeClock m_clock;
    FuzzPort m_port;
};
