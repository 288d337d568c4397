/*
 * Gives the faults and outcomes their names and formats one request log line. FaultSet keeps the
 * armed fault specs, and each request's Take picks the matching ones and counts them down.
 * MutateReply rewrites a reply the server already built to play the frame faults. For RTU it
 * recomputes the CRC when a field changed, and it spoils the CRC last.
 */
#include "sim/Faults.h"

#include <algorithm>
#include <cstdio>

const char* SimFaultName(SimFault fault)
{
    switch (fault) {
    case SimFault::NoReply: return "no-reply";
    case SimFault::BadCrc: return "bad-crc";
    case SimFault::Exception: return "exception";
    case SimFault::OtherUnit: return "other-unit";
    case SimFault::WrongByteCount: return "wrong-count";
    case SimFault::Delay: return "delay";
    case SimFault::DropConnection: return "drop";
    case SimFault::Noise: return "noise";
    }
    return "?";
}

const char* SimOutcomeName(SimOutcome outcome)
{
    switch (outcome) {
    case SimOutcome::Replied: return "replied";
    case SimOutcome::ExceptionReplied: return "exception";
    case SimOutcome::Broadcast: return "broadcast";
    case SimOutcome::NoReply: return "no reply";
    case SimOutcome::Dropped: return "dropped";
    case SimOutcome::NotForUs: return "not for us";
    case SimOutcome::BadFrame: return "bad frame";
    case SimOutcome::WrongSpeed: return "wrong speed";
    case SimOutcome::Restarting: return "restarting";
    }
    return "?";
}

std::string DescribeRequest(const SimRequest& r)
{
    char head[128];
    std::snprintf(head, sizeof head, "%s unit %u fn %u reg 0x%04X count %u", r.link == SimLinkKind::Tcp ? "tcp" : "rtu",
                  r.unit, r.function, r.first, r.count);
    std::string text = head;
    // At most eight register values are listed, and " ..." marks any more.
    for (size_t i = 0; i < r.values.size() && i < 8; ++i) {
        char v[8];
        std::snprintf(v, sizeof v, " %04X", r.values[i]);
        text += v;
    }
    if (r.values.size() > 8)
        text += " ...";
    text += std::string(" -> ") + SimOutcomeName(r.outcome);
    for (SimFault f : r.faults)
        text += std::string(" [") + SimFaultName(f) + "]";
    return text;
}

void FaultSet::Arm(const SimFaultSpec& spec)
{
    // A spec with count 0 would never apply, so it is not kept; kAlways (-1) is kept.
    if (spec.count != 0)
        m_armed.push_back(spec);
}

void FaultSet::Disarm(SimFault kind)
{
    m_armed.erase(std::remove_if(m_armed.begin(), m_armed.end(), [&](const SimFaultSpec& s) { return s.kind == kind; }),
                  m_armed.end());
}

std::vector<SimFaultSpec> FaultSet::Take(uint16_t firstRegister)
{
    std::vector<SimFaultSpec> taken;
    for (SimFaultSpec& spec : m_armed) {
        // A spec limited to another register is skipped, and its after count does not change.
        if (spec.onlyRegister >= 0 && spec.onlyRegister != firstRegister)
            continue;
        // The after field counts matching requests that go by untouched: with after 2, the third
        // matching request gets the fault.
        if (spec.after > 0) {
            --spec.after;
            continue;
        }
        // Each kind applies at most once per request; a second spec of the same kind waits, and
        // its after and count stay as they are.
        const bool kindTaken = std::any_of(taken.begin(), taken.end(), [&](const SimFaultSpec& t) { return t.kind == spec.kind; });
        if (kindTaken)
            continue;
        taken.push_back(spec);
        // A kAlways count is negative, never counts down, and is never removed by the erase below.
        if (spec.count > 0)
            --spec.count;
    }
    m_armed.erase(std::remove_if(m_armed.begin(), m_armed.end(), [](const SimFaultSpec& s) { return s.count == 0; }),
                  m_armed.end());
    return taken;
}

namespace {

// Bit by bit, so the simulator's CRC has nothing in common with the program's table.
uint16_t ModbusCrc(const uint8_t* bytes, size_t n)
{
    // This is the Modbus CRC-16: it starts at 0xFFFF and shifts right through the reflected
    // polynomial 0xA001.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool lsb = crc & 1;
            crc >>= 1;
            if (lsb)
                crc ^= 0xA001;
        }
    }
    return crc;
}

} // namespace

void AppendRtuCrc(std::vector<uint8_t>& frame)
{
    const uint16_t crc = ModbusCrc(frame.data(), frame.size());
    frame.push_back(uint8_t(crc & 0xFF));
    frame.push_back(uint8_t(crc >> 8));
}

void MutateReply(std::vector<uint8_t>& reply, SimLinkKind link, const std::vector<SimFaultSpec>& faults)
{
    // In RTU the unit is at byte 0 and the function at byte 1; a TCP reply has its unit at byte 6
    // and its function at byte 7. A reply too short to hold both is left as it is.
    const size_t header = link == SimLinkKind::Rtu ? 1 : 7;
    if (reply.size() < header + 2)
        return;
    const bool rtu = link == SimLinkKind::Rtu;
    bool reframe = false;
    for (const SimFaultSpec& f : faults) {
        if (f.kind == SimFault::OtherUnit) {
            const uint8_t unit = reply[header - 1];
            // A positive value names the unit; otherwise unit % 247 + 1 is used, so 1 becomes 2
            // and 247 becomes 1.
            reply[header - 1] = f.value > 0 ? uint8_t(f.value) : uint8_t(unit % 247 + 1);
            reframe = true;
        } else if (f.kind == SimFault::WrongByteCount) {
            const uint8_t function = reply[header];
            if (function == 3 && reply.size() > header + 1) {
                // For function 3, the byte count goes down by 2 but not below 0.
                reply[header + 1] = reply[header + 1] >= 2 ? uint8_t(reply[header + 1] - 2) : uint8_t(0);
                reframe = true;
            } else if (function == 16 && reply.size() >= header + 5) {
                // For function 16, the byte at header + 4 is the low byte of the echoed quantity;
                // it goes up by 1 and wraps from 0xFF to 0.
                reply[header + 4] = uint8_t(reply[header + 4] + 1);
                reframe = true;
            }
        }
    }
    // The old RTU CRC is stripped and a new one appended so that only the changed field is wrong;
    // a TCP frame has no CRC.
    if (rtu && reframe && reply.size() >= 4) {
        reply.resize(reply.size() - 2);
        AppendRtuCrc(reply);
    }
    // The bad CRC is applied after any reframing so that a fresh CRC cannot undo it; XOR with 0x5A
    // spoils the CRC's high byte.
    for (const SimFaultSpec& f : faults)
        if (f.kind == SimFault::BadCrc && rtu)
            reply.back() ^= 0x5A;
}
