/*
 * Emulates a board's command mailbox on top of SimUnit registers. A control write that raises the
 * command-present bit makes TakeCommand parse the command frame. TakeCommand then picks replies
 * from the opcode table, or from the default or bad-frame handler, and queues them as frame texts
 * in m_replies. Each status read first counts down the busy period. After that it copies the front
 * reply into the reply frame and reports ready and length. A control write with reply-taken pops
 * that reply, so the next status read can show the following one.
 */
#include "sim/CommandMailbox.h"

namespace {

constexpr uint16_t kControl = 0x3002;
constexpr uint16_t kStatus = 0x3004;
constexpr uint16_t kCommandFrame = 0x3010;
constexpr uint16_t kReplyFrame = 0x3050;
constexpr int kFrameRegisters = 64;

constexpr uint32_t kCommandPresent = 1u << 0;
constexpr uint32_t kReplyTaken = 1u << 1;
constexpr uint32_t kBusy = 1u << 0;
constexpr uint32_t kReplyReady = 1u << 1;
constexpr uint32_t kCan = 1u << 16;
constexpr int kLengthShift = 10;

bool Touches(uint16_t first, uint16_t count, uint16_t reg)
{
    // The range is half-open, [first, first + count), and is widened to 32 bits so that first
    // 0xFFFF with count 2 cannot wrap; for example, first 0x3003 with count 2 touches 0x3004.
    return first <= reg && uint32_t(first) + count > reg;
}

std::string FrameCharacters(const SimUnit& unit, int registers)
{
    // All 2 * registers characters are taken, including any fill after the frame's end; the parser
    // gets the register count to judge the length.
    const std::vector<uint8_t> bytes = unit.Bytes(kCommandFrame, 2 * registers);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

SimCommandMailbox::SimCommandMailbox()
{
    // Until SetDefaultReply or SetBadFrameReply replace them, each good command gets one ERROR
    // with code 0 and each bad frame one ERROR with code 9.
    m_defaultReply = [](const SimTermFrame&, SimUnit&) { return std::vector<SimTermFrame>{ErrorReply(0)}; };
    m_badFrameReply = [](SimFrameCheck) { return std::vector<SimTermFrame>{ErrorReply(kCodeNotRecognised)}; };
}

SimTermFrame SimCommandMailbox::ErrorReply(int32_t code, int32_t line)
{
    SimTermFrame reply;
    reply.opcode = kOpError;
    // The code goes in as its 32-bit pattern, so a negative value keeps its two's-complement bits,
    // and SimIntKind picks the operand kind from the value.
    reply.operands.push_back({SimIntKind(code), uint32_t(code), {}});
    reply.operands.push_back({SimIntKind(line), uint32_t(line), {}});
    return reply;
}

void SimCommandMailbox::QueueReply(const SimTermFrame& reply)
{
    std::string text = BuildSimTermFrame(reply);
    // A reply text longer than the 128 characters of the reply frame's 64 registers is not queued.
    if (text.size() <= size_t(2 * kFrameRegisters))
        m_replies.push_back(std::move(text));
}

void SimCommandMailbox::ClearReplies()
{
    m_replies.clear();
    // Resetting m_shown keeps the next status read from reporting a reply that is gone.
    m_shown = false;
}

void SimCommandMailbox::SetReply(uint8_t opcode, ReplyHandler handler)
{
    // An empty handler removes the entry, so that opcode falls back to the default reply.
    if (handler)
        m_replyTable[opcode] = std::move(handler);
    else
        m_replyTable.erase(opcode);
}

uint8_t SimCommandMailbox::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (!Touches(first, count, kStatus) && !Touches(first, count, kStatus + 1))
        return 0;
    // Bit 16, CAN stopped, mirrors the last control write and is reported even while busy.
    uint32_t status = m_canStopped;
    // Stuck busy wins over everything else; otherwise each status read uses up one busy read, and
    // a reply is shown only on a read after they run out; with m_busyReads 1, the first read after
    // a command shows busy and the second shows the reply.
    if (m_stuckBusy) {
        status |= kBusy;
    } else if (m_busyLeft > 0) {
        status |= kBusy;
        --m_busyLeft;
    } else if (!m_shown && !m_replies.empty()) {
        ShowReply(unit);
    }
    // The length field holds registers - 1; a 7-character reply fills 4 registers, so 3 << 10 is
    // set.
    if (m_shown && !m_stuckBusy)
        status |= kReplyReady | uint32_t((m_replies.front().size() + 1) / 2 - 1) << kLengthShift;
    unit.SetValue32(kStatus, status);
    return 0;
}

uint8_t SimCommandMailbox::BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t*)
{
    // The word before the write is kept so that AfterWrite can tell a rising command-present bit
    // from one already set.
    if (Touches(first, count, kControl) || Touches(first, count, kControl + 1))
        m_controlBefore = unit.Value32(kControl);
    return 0;
}

void SimCommandMailbox::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (!Touches(first, count, kControl) && !Touches(first, count, kControl + 1))
        return;
    const uint32_t control = unit.Value32(kControl);
    m_canStopped = control & kCan;
    // Reply-taken pops a reply only while one is shown; with nothing shown the bit does nothing.
    if ((control & kReplyTaken) && m_shown) {
        m_replies.pop_front();
        m_shown = false;
        ++m_taken;
    }
    // Only a 0-to-1 change of bit 0 takes a command, so rewriting the control word with bit 0
    // still set does not run the command again.
    if ((control & kCommandPresent) && !(m_controlBefore & kCommandPresent))
        TakeCommand(unit, control);
}

void SimCommandMailbox::TakeCommand(SimUnit& unit, uint32_t control)
{
    // A command ignored here is not recorded in ReceivedFrames either.
    if (m_stuckBusy || m_busyLeft > 0)
        return; // busy with a command: this one is not taken
    // Bits 10-15 hold length - 1: a field of 0 gives 1 register and 63 gives 64.
    const int registers = int(control >> kLengthShift & 63) + 1;
    Received received;
    received.frame = FrameCharacters(unit, registers);
    received.check = ParseSimTermFrame(received.frame, registers, received.command);
    std::vector<SimTermFrame> replies;
    if (received.check != SimFrameCheck::Good) {
        replies = m_badFrameReply(received.check);
    } else {
        const auto it = m_replyTable.find(received.command.opcode);
        replies = it != m_replyTable.end() ? it->second(received.command, unit) : m_defaultReply(received.command, unit);
    }
    // Every frame taken is recorded, whether good or bad, before its replies are queued.
    m_received.push_back(std::move(received));
    for (const SimTermFrame& reply : replies)
        QueueReply(reply);
    // The busy period starts only after the replies are queued, and the first of them appears at
    // the first status read after it ends.
    m_busyLeft = m_busyReads;
}

void SimCommandMailbox::ShowReply(SimUnit& unit)
{
    // The frame is padded with zeros to the full 64 registers, so no characters of a longer
    // earlier reply remain.
    std::vector<uint8_t> bytes(2 * kFrameRegisters, 0);
    const std::string& text = m_replies.front();
    std::copy(text.begin(), text.end(), bytes.begin());
    unit.SetBytes(kReplyFrame, bytes);
    // The shown reply stays at the front of m_replies until the host takes it.
    m_shown = true;
}
