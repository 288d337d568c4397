#pragma once
#include "link/LinkState.h"
#include "link/LinkTransport.h"

#include <functional>
#include <vector>

class SerialLine;

// One byte (0..255) from the serial port SerialPort within ms milliseconds of the
// monotonic clock, or -1 (at once when the port is not open).
int ReadByteTimeout(int ms);

// Modbus RTU on a serial line: frames in TxFrame and RxFrame, the first-byte
// and inter-byte time-outs, three attempts (one with CommAbort), the local echo
// of a half-duplex line and the pause after a good reply. A repeat of a request
// goes out at once; after an exchange that left replies the board may still
// send, the next one waits until they have gone by (see LetOwedRepliesGoBy).
// The line is asked for at each call (the program's port is created after the
// exchange).
class RtuTransport : public LinkTransport {
public:
    using LineSource = std::function<SerialLine*()>;
    explicit RtuTransport(LineSource line);

    int Open() override;
    // Opens the port at baud instead of the settings' rate (queues discarded).
    int OpenAt(uint32_t baud);
    void Close() override;
    int ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values) override;
    int WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values,
                       bool once = false) override;
    int WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    // The next request waits for no reply still owed (a link put back as at start-up).
    // Closing the port does not forget them: a reply may still come after it is opened again.
    void ForgetLateReply() { m_owed = {}; }

private:
    template <class OneAttempt> int Exchange(OneAttempt attempt, bool once);
    void SendFrame(int length, bool replyExpected);
    void Answered(bool taken);
    void OweReplies(int code);
    void LetOwedRepliesGoBy();
    static void DropEcho(SerialLine& line, int length);
    LinkFailure ReceiveUpTo(int until, int limit, int& wait);
    LinkFailure ReceiveFrame(int expected, bool waitLong);
    bool IsExceptionReply() const;
    int ReadAttempt(uint16_t count);
    int WriteAttempt(int length, bool waitLong);

    LineSource m_line;
    // The attempts of the exchange that runs: how many went out and how many of
    // them a whole reply answered; when each failed one ended (TheClock) and how
    // long it had waited for a first byte; when the reply taken came, and how
    // long after the request it answers in turn. The clock is read only once an
    // attempt has failed.
    struct Attempts {
        int sent = 0;
        int answered = 0;
        uint32_t failedMs[3] = {};
        int failedWaitMs[3] = {};
        uint32_t takenMs = 0;
        int takenLateMs = 0;
    };
    Attempts m_attempts;
    LinkFailure m_received = LinkFailure::None; // how the last reply's receiving ended
    int m_replyWaitMs = 0;                      // the first-byte wait it was given
    // Replies the board may still send for requests already given up on or
    // answered by an earlier attempt's reply: the unit and function they answer,
    // until when (TheClock) each is listened for, oldest first, and the start
    // of a reply cut short.
    struct OwedReplies {
        int count = 0;
        uint32_t dueMs[3] = {};
        uint8_t unit = 0;
        uint8_t function = 0;
        std::vector<uint8_t> heard;
    };
    OwedReplies m_owed;
};
