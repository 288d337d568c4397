#pragma once
// A board that stops answering in the middle of a command (SimBoard's
// FallSilentAfter), for the tests of the long transfers: where in a command's
// requests the silence starts, what the link sent the silent board, and how long
// a command may take before it gives up.
#include "platform/settings/Settings.h"
#include "link/LinkState.h"
#include "sim/SimBoard.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedUi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// The requests one failed exchange sends a silent board: three attempts on the
// serial link; on Modbus TCP the request and its repeat after the reconnect.
inline size_t SilentAttempts(Link link)
{
    return link == Link::Rtu ? 3 : 2;
}

// The requests of a log that the board did not answer.
inline size_t Unanswered(const std::vector<SimRequest>& log)
{
    return size_t(std::count_if(log.begin(), log.end(), [](const SimRequest& r) { return r.outcome == SimOutcome::NoReply; }));
}

// Where the nth (0-based) request of a log with first register reg stands
// (function 0: any function); the log's size when there is none.
inline size_t NthRequest(const std::vector<SimRequest>& log, uint16_t reg, int nth, uint8_t function = 0)
{
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].first == reg && (function == 0 || log[i].function == function) && nth-- == 0)
            return i;
    return log.size();
}

// The longest a command may take that meets a silent board in one exchange:
// each attempt waits at most 15 s for a reply (the longest wait of any
// exchange), and the rest of the command runs against a board that answers.
// Generous on purpose: it catches a command that hangs or retries without end,
// not a slow one.
inline std::chrono::milliseconds SilentCommandLimit(Link link)
{
    return std::chrono::milliseconds(15000 * int(SilentAttempts(link)) + 60000);
}

// The settings record as its file holds it: a failed command leaves it as it was.
inline std::array<uint8_t, kSettingsFileSize> SettingsBytes()
{
    return SettingsToBytes(Settings);
}

// Runs the command and tells how long it took.
inline std::chrono::milliseconds TimeOf(const std::function<void()>& command)
{
    const auto start = std::chrono::steady_clock::now();
    command();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// What a command that met the silence must show: it gave up within the limit
// after one exchange's attempts, sent nothing more, and closed the link.
inline void ExpectGaveUp(const SimBoard& board, Link link, size_t silentAt, std::chrono::milliseconds took)
{
    EXPECT_LT(took, SilentCommandLimit(link));
    const std::vector<SimRequest> log = board.Log();
    EXPECT_EQ(Unanswered(log), SilentAttempts(link));
    EXPECT_EQ(log.size(), silentAt + SilentAttempts(link)) << "nothing is sent after the failed exchange";
    EXPECT_EQ(LinkOpen.load(), 0) << "the link is closed";
}

// When the board answered last: the arrival of the last request it answered.
inline std::chrono::steady_clock::time_point LastAnswer(const SimBoard& board)
{
    std::chrono::steady_clock::time_point last{};
    for (const SimRequest& r : board.Log())
        if (r.outcome == SimOutcome::Replied)
            last = std::max(last, r.time);
    return last;
}

// A UI service that also tells when its last message box came up.
class TimedUi : public ScriptedUi {
public:
    MsgResult Message(const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons) override
    {
        lastMessageAt = std::chrono::steady_clock::now();
        return ScriptedUi::Message(text, caption, icon, buttons);
    }
    std::chrono::steady_clock::time_point lastMessageAt{};
};

// From the board's last answer to the command's last message box.
inline std::chrono::milliseconds AnswerToMessage(const SimBoard& board, const TimedUi& ui)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(ui.lastMessageAt - LastAnswer(board));
}
