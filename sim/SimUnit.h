#pragma once
// One simulated board on the line: its unit id, its board type and 65536 holding
// registers, with behaviours hooked on register ranges.
//
// How to add a board service (a mailbox, a block transfer, a memory window...):
//  1. Write a class derived from RegisterBehaviour in a file of its own under
//     sim/ or a sub-folder of it (for example sim/Mailbox.{h,cpp}); the build
//     picks every .cpp up. It keeps its own state as members.
//  2. Override what it needs:
//     - BeforeRead: runs before a read that touches its range is answered; put
//       the current values into the unit's registers (a status word, a counter),
//       or return a Modbus exception code to refuse the read.
//     - BeforeWrite: may refuse a write with an exception code; the registers are
//       then left as they were.
//     - AfterWrite: runs once the written values are in the registers; act on them
//       (start a command, move data, clear a command register).
//     Each hook sees the whole request (first register and count), so a service
//     that is driven by several registers written at once sees them together.
//  3. Attach it to its register range, for every board that has it, in the board
//     profile (sim/BoardProfiles.cpp):
//         unit.AddBehaviour(0x4040, 0x4063, std::make_shared<BlockTransfer>());
//     or from a test: board.WithUnit(1, [](SimUnit& u) { u.AddBehaviour(...); }).
//     A register has one owner: AddBehaviour refuses a range another behaviour
//     holds, and the board then refuses to start, naming both. Where the board
//     itself shares registers between two services, the second is hooked with
//     AddSharedBehaviour and a comment saying who holds them too.
//  Hooks run on the simulator's thread with the board locked: they may use the
//  unit freely but must not call SimBoard's own functions.
//
// Byte orders are decoded here, independently of the program: Value32 and
// SetValue32 take a 32-bit value as two registers with the first one holding the
// high half; BytesLE/SetBytesLE read and write a little-endian byte image laid
// over registers in wire order (byte 2i = high byte of register i).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SimUnit;

class RegisterBehaviour {
public:
    virtual ~RegisterBehaviour() = default;
    virtual uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count);
    virtual uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values);
    virtual void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count);
};

class SimUnit {
public:
    static constexpr int kRegisterCount = 65536;

    SimUnit(uint8_t id, std::string board);

    uint8_t Id() const { return m_id; }
    const std::string& Board() const { return m_board; }

    uint16_t Get(uint16_t reg) const { return m_registers[reg]; }
    void Set(uint16_t reg, uint16_t value) { m_registers[reg] = value; }
    // First register = high half.
    uint32_t Value32(uint16_t reg) const;
    void SetValue32(uint16_t reg, uint32_t value);
    // n bytes of the wire-order byte image that starts at register reg.
    std::vector<uint8_t> Bytes(uint16_t reg, int n) const;
    void SetBytes(uint16_t reg, const std::vector<uint8_t>& bytes);
    // A little-endian number of width bytes at byte offset of the image at reg.
    uint32_t BytesLE(uint16_t reg, int offset, int width) const;
    void SetBytesLE(uint16_t reg, int offset, int width, uint32_t value);

    // Hooks behaviour on registers first..last (inclusive). Each register has
    // one owner: a range that another behaviour holds already is refused
    // (false), and Error() names both owners, which fails the board's Start.
    // The same behaviour may take several ranges, and they may overlap.
    bool AddBehaviour(uint16_t first, uint16_t last, std::shared_ptr<RegisterBehaviour> behaviour);
    // Hooks behaviour on registers that the board itself shares between two
    // services (both then run, in the order they were added); the caller says
    // in a comment which service holds them too and why. A test that plays a
    // fault over a service's registers hooks its behaviour so as well.
    void AddSharedBehaviour(uint16_t first, uint16_t last, std::shared_ptr<RegisterBehaviour> behaviour);
    void ClearBehaviours()
    {
        m_behaviours.clear();
        m_error.clear();
    }
    // The refused ranges, one line each; empty when none was refused.
    const std::string& Error() const { return m_error; }
    // The first behaviour of type T attached to the unit, or null (for tests and profiles).
    template <class T> T* FindBehaviour() const
    {
        for (const Hooked& h : m_behaviours)
            if (auto* found = dynamic_cast<T*>(h.behaviour.get()))
                return found;
        return nullptr;
    }

    // A hook asks that the reply to the request being executed goes out ms
    // milliseconds late (a board that takes its time, such as a flash erase).
    void DelayReply(int ms) { m_replyDelayMs += ms; }
    int TakeReplyDelay()
    {
        const int ms = m_replyDelayMs;
        m_replyDelayMs = 0;
        return ms;
    }

    // A hook asks that the serial line change speed with the request being
    // executed: from the next request on the board understands only frames sent
    // at baud (0: at any rate again). When the request itself came at another
    // rate, its reply is lost (it would go out at a rate nobody listens at).
    // Requests over TCP ignore it.
    void SwitchLineSpeed(int baud) { m_lineSpeedRequest = baud; }
    int TakeLineSpeedRequest()
    {
        const int baud = m_lineSpeedRequest;
        m_lineSpeedRequest = kNoLineSpeedRequest;
        return baud;
    }
    static constexpr int kNoLineSpeedRequest = -1;
    // A hook asks that the board restart once the reply to the request being
    // executed is out: for ms milliseconds it answers nothing, on either link,
    // and its line takes any rate again.
    void Restart(int ms) { m_restartMs = ms; }
    // The restart asked for (kNoRestart: none).
    int TakeRestart()
    {
        const int ms = m_restartMs;
        m_restartMs = kNoRestart;
        return ms;
    }
    static constexpr int kNoRestart = -1;

    // Called by the board for a request: the first non-zero exception code ends it.
    uint8_t RunBeforeRead(uint16_t first, uint16_t count);
    uint8_t RunBeforeWrite(uint16_t first, uint16_t count, const uint16_t* values);
    void RunAfterWrite(uint16_t first, uint16_t count);

    uint16_t* Registers() { return m_registers.data(); }

private:
    struct Hooked {
        uint16_t first;
        uint16_t last;
        std::shared_ptr<RegisterBehaviour> behaviour;
        bool Touches(uint16_t reg, uint16_t count) const { return reg <= last && uint32_t(reg) + count > first; }
    };

    uint8_t m_id;
    std::string m_board;
    std::array<uint16_t, kRegisterCount> m_registers{};
    std::vector<Hooked> m_behaviours;
    std::string m_error;
    int m_replyDelayMs = 0;
    int m_lineSpeedRequest = kNoLineSpeedRequest;
    int m_restartMs = kNoRestart;
};
