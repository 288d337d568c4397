#pragma once
// The misbehaviours the simulated board plays on demand, and the request log.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

enum class SimLinkKind { Tcp, Rtu };

enum class SimFault {
    NoReply,        // the request is not executed and not answered
    BadCrc,         // the reply's CRC is wrong (RTU; a TCP frame has no CRC)
    Exception,      // an exception reply, code = value (default 4, server failure)
    OtherUnit,      // the reply comes from unit value (default: the request's unit + 1)
    WrongByteCount, // a read reply's byte count is 2 less (a write reply's count 1 more), CRC kept right
    Delay,          // the reply goes out value milliseconds late
    DropConnection, // TCP: the connection is closed instead of answering (RTU: no reply)
    Noise,          // RTU: value bytes of noise come onto the line right after the request, ahead of the
                    // reply, whatever the board still has to send before (a reply it delays then waits
                    // its turn without keeping the board from hearing the next request)
};

struct SimFaultSpec {
    static constexpr int kAlways = -1;

    SimFault kind = SimFault::NoReply;
    int count = 1;          // how many requests it applies to; kAlways = until cleared
    int value = 0;          // see SimFault
    int onlyRegister = -1;  // apply only to requests whose first register is this
    int after = 0;          // how many of the requests it applies to go by untouched before it starts
};

const char* SimFaultName(SimFault fault);

enum class SimOutcome {
    Replied,          // answered normally (possibly with a mutated frame, see faults)
    ExceptionReplied, // answered with a Modbus exception
    Broadcast,        // unit 0: executed by every unit, not answered
    NoReply,          // not answered on purpose (a fault)
    Dropped,          // the connection was closed (a fault)
    NotForUs,         // addressed to a unit this board does not host: ignored
    BadFrame,         // a frame that could not be decoded (CRC error, garbage, cut short)
    WrongSpeed,       // RTU: sent at another baud rate than the board's line takes now: not understood
    Restarting,       // the board is restarting: nothing is answered
};

const char* SimOutcomeName(SimOutcome outcome);

// One request as the board received it.
struct SimRequest {
    SimLinkKind link = SimLinkKind::Rtu;
    uint8_t unit = 0;
    uint8_t function = 0;
    uint16_t first = 0;
    uint16_t count = 0;
    std::vector<uint16_t> values; // the register values of a write
    std::chrono::steady_clock::time_point time;
    SimOutcome outcome = SimOutcome::Replied;
    std::vector<SimFault> faults; // those applied to this request
    std::vector<uint8_t> raw;     // the bytes of a bad frame
    int baud = 0;                 // RTU: the rate the other side had set when the frame came
};

std::string DescribeRequest(const SimRequest& request);

// The armed faults. Each request takes the ones that match it and counts them down.
class FaultSet {
public:
    void Arm(const SimFaultSpec& spec);
    void Clear() { m_armed.clear(); }
    // Takes back every armed fault of that kind.
    void Disarm(SimFault kind);
    bool Empty() const { return m_armed.empty(); }
    std::vector<SimFaultSpec> Take(uint16_t firstRegister);

private:
    std::vector<SimFaultSpec> m_armed;
};

// Applies the frame faults (bad CRC, other unit, wrong byte count) to a reply as
// the server built it. headerLength: 1 for RTU (unit first, CRC last), 7 for TCP.
void MutateReply(std::vector<uint8_t>& reply, SimLinkKind link, const std::vector<SimFaultSpec>& faults);

// The Modbus CRC-16 as sent: low byte first.
void AppendRtuCrc(std::vector<uint8_t>& frame);
