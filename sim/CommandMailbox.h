#pragma once
// The board's command mailbox: the terminal's commands come in as text frames
// and the board's replies go out in the same form.
//
//   0x3002-0x3003  host control word (high half first): bit 0 command present,
//                  bit 1 reply taken, bits 10-15 command length in registers - 1,
//                  bit 16 stop the CAN interface
//   0x3004-0x3005  mailbox status: bit 0 busy, bit 1 reply ready, bits 10-15
//                  reply length in registers - 1, bit 16 CAN interface stopped
//   0x3010..       the command frame (at most 64 registers, first character high)
//   0x3050..       the reply frame
//
// When bit 0 of 0x3003 rises the board takes the frame, checks its length,
// checksum and ETX, and is busy for the next busyReads reads of the status
// (default 1); then the first reply stands at 0x3050 with reply ready. A write
// of the control word with bit 1 set takes that reply; a further reply, if the
// command gave several, is shown at the next status read.
//
// Replies come from a table by opcode (SetReply); commands without an entry
// get the default reply, frames that fail a check the bad-frame reply. On its
// own the mailbox answers every good command with ERROR (39) code 0 ("system
// ready") and a bad frame with ERROR code 9 (not recognised command); the
// board's command interpreter (CommandInterpreter.h) installs its replies on
// it. Replies the board sends on its own (a breakpoint reached, a trace line)
// are queued behind the waiting ones with QueueReply.
//
// Fault: stuck busy (the status shows busy on every read, nothing is taken).
#include "sim/SimUnit.h"
#include "sim/TermFrames.h"

#include <deque>
#include <functional>
#include <map>

class SimCommandMailbox : public RegisterBehaviour {
public:
    static constexpr uint16_t kControlFirst = 0x3002;
    static constexpr uint16_t kControlLast = 0x3005;
    static constexpr uint16_t kFramesFirst = 0x3010;
    static constexpr uint16_t kFramesLast = 0x308F;

    static constexpr uint8_t kOpError = 39;
    static constexpr int kCodeNotRecognised = 9;

    // The replies to a command, in the order the board sends them.
    using ReplyHandler = std::function<std::vector<SimTermFrame>(const SimTermFrame& command, SimUnit& unit)>;

    struct Received {
        std::string frame; // the characters taken (up to the register count)
        SimFrameCheck check = SimFrameCheck::Good;
        SimTermFrame command;
    };

    SimCommandMailbox();

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    void SetReply(uint8_t opcode, ReplyHandler handler);
    void SetDefaultReply(ReplyHandler handler) { m_defaultReply = std::move(handler); }
    void SetBadFrameReply(std::function<std::vector<SimTermFrame>(SimFrameCheck)> handler) { m_badFrameReply = std::move(handler); }

    void SetBusyReads(int n) { m_busyReads = n; }
    void SetStuckBusy(bool on) { m_stuckBusy = on; }

    // A reply the board sends without a command (it waits behind the others).
    void QueueReply(const SimTermFrame& reply);
    // Drops every reply not yet taken (a board reset).
    void ClearReplies();

    const std::vector<Received>& ReceivedFrames() const { return m_received; }
    int RepliesTaken() const { return m_taken; }
    size_t RepliesWaiting() const { return m_replies.size(); }

    // ERROR with its code and the line (both integer operands).
    static SimTermFrame ErrorReply(int32_t code, int32_t line = 0);

private:
    void TakeCommand(SimUnit& unit, uint32_t control);
    void ShowReply(SimUnit& unit);

    std::map<uint8_t, ReplyHandler> m_replyTable;
    ReplyHandler m_defaultReply;
    std::function<std::vector<SimTermFrame>(SimFrameCheck)> m_badFrameReply;
    std::vector<Received> m_received;
    std::deque<std::string> m_replies; // frame texts; the front one is shown when m_shown
    bool m_shown = false;
    int m_busyReads = 1;
    int m_busyLeft = 0;
    bool m_stuckBusy = false;
    uint32_t m_controlBefore = 0;
    uint32_t m_canStopped = 0;
    int m_taken = 0;
};
