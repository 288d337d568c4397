/*
 * Steps a round-robin SDO refresh of the object table as a two-phase machine driven by repeated
 * Tick calls. Phase 0 sends a request for the next object, or for the pending write, once the
 * board's handshake is idle. Phase 1 waits for the answer, stores it in the object, acknowledges
 * it and returns to phase 0. Start resets the channel and the cursor.
 */
#include "config/gateway/GatewayRefresh.h"

int GatewayRefresh::Start()
{
    if (m_channel.ResetSdoChannel() != 0)
        return 1;
    m_phase = 0;
    m_cursor = 0;
    m_pending = false;
    return 0;
}

bool GatewayRefresh::RequestWrite(int n, uint32_t value)
{
    if (m_pending || n < 0 || n >= m_table.count)
        return false;
    m_pending = true;
    m_pendingObject = n;
    m_pendingValue = value;
    return true;
}

GatewayRefresh::Step GatewayRefresh::Tick()
{
    // The response is read on every tick in both phases, and a failed read reports no object.
    if (m_channel.ReadSdoResponse() != 0)
        return {Outcome::ReadFailed};
    return m_phase == 0 ? Send() : Collect();
}

GatewayRefresh::Step GatewayRefresh::Send()
{
    if (m_channel.response.Handshake() != sdo::kIdle || m_table.count == 0)
        return {Outcome::Waiting};
    // The cursor is wrapped here too, because the table may have shrunk since the last pass.
    if (m_cursor >= m_table.count)
        m_cursor = 0;
    // A pending write is sent instead of the next read. The cursor does not move for it, so the
    // read it replaced is done afterwards.
    m_readInFlight = !m_pending;
    m_inFlight = m_pending ? m_pendingObject : m_cursor;
    const GatewayObject& o = m_table.objects[m_inFlight];
    m_channel.PrepareRequest(!m_readInFlight, uint8_t(o.node), uint16_t(o.index), uint8_t(o.subindex),
                             int(o.length), m_pendingValue);
    if (m_channel.WriteSdoRequest() != 0)
        return {Outcome::WriteFailed};
    m_phase = 1;
    return {Outcome::Sent, m_inFlight};
}

GatewayRefresh::Step GatewayRefresh::Collect()
{
    const uint8_t handshake = m_channel.response.Handshake();
    if (handshake == sdo::kIdle || handshake == sdo::kBusy)
        return {Outcome::Waiting};
    Step step{Outcome::Updated, m_inFlight};
    // A row that is no longer in the table is not touched, but the step is still acknowledged.
    if (m_inFlight < m_table.count) {
        GatewayObject& o = m_table.objects[m_inFlight];
        if (handshake == sdo::kFailed) {
            o.error = 1;
            if (!m_readInFlight)
                step.outcome = Outcome::WriteRefused;
        } else {
            o.error = 0;
            o.valid = 1;
            // A successful write stores the value that was sent, not data read back from the
            // board.
            o.value = m_readInFlight ? m_channel.response.Data() : m_pendingValue;
        }
    }
    if (m_readInFlight) {
        if (++m_cursor >= m_table.count)
            m_cursor = 0;
    } else {
        m_pending = false;
    }
    // The answer is acknowledged before the next send, and Send waits until the handshake is idle
    // again.
    m_channel.PrepareAcknowledge();
    if (m_channel.WriteSdoRequest() != 0)
        return {Outcome::WriteFailed, step.object};
    m_phase = 0;
    return step;
}
