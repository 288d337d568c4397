/*
 * Reads or writes one object of a node through the board's request and response register blocks,
 * and reports how that ended. RemoteSdoBlock reads and writes the named fields of a 10-byte image
 * through one shared field table; SetControl changes only the masked bits of byte 0, so the
 * handshake, direction and size codes can each be set without disturbing the others. SdoChannel
 * writes its request image, polls its response copy until the handshake ends, then writes an
 * acknowledge. m_unreleased records a request whose result was never acknowledged, so the next
 * transfer resets the channel first. The free functions all act on one shared static channel.
 */
#include "config/sdo/RemoteSdo.h"

#include "platform/settings/Settings.h"
#include "link/Exchange.h"
#include "platform/Clock.h"
#include "platform/RecordLayout.h"

namespace {

// The block's fields; byte 1 is never written and bits 2-0 of the control byte
// are kept as they are.
const RecordLayout& SdoBlockLayout()
{
    // Built once, on the first call; every accessor below finds its field in this table by name on
    // each call.
    static const RecordLayout layout("RemoteSdoBlock", sdo::kBlockBytes,
                                     {
                                         field::U8("Control", 0),
                                         field::U16("Index", 2),
                                         field::U8("Subindex", 4),
                                         field::U8("Node", 5),
                                         field::U32("Data", 6),
                                     });
    return layout;
}

const RecordField& Field(std::string_view name)
{
    return SdoBlockLayout().Field(name);
}

} // namespace

uint8_t RemoteSdoBlock::Control() const
{
    return uint8_t(ReadNumber(bytes, Field("Control")));
}

void RemoteSdoBlock::SetControl(uint8_t mask, uint8_t value)
{
    // Example: mask 0xC0, value 0x40 and a control byte of 0x3F give (0x3F & 0x3F) | 0x40 = 0x7F,
    // so bits 5-0 survive.
    WriteNumber(bytes, Field("Control"), (Control() & ~mask) | (value & mask));
}

void RemoteSdoBlock::SetHandshake(uint8_t handshake)
{
    // kAcknowledge (2) becomes 0x80; bits of a handshake above 3 move past bit 7 or are dropped by
    // the mask.
    SetControl(0xC0, uint8_t(handshake << 6));
}

void RemoteSdoBlock::SetDownload(bool download)
{
    SetControl(0x20, download ? 0x20 : 0);
}

void RemoteSdoBlock::SetSize(int size)
{
    // Sizes 1, 2 and 4 give codes 0, 1 and 3 (4 gives 3 << 3 = 0x18), which Size() reads back as
    // ((0x18 >> 3) & 3) + 1 = 4.
    SetControl(0x18, uint8_t((size - 1) << 3));
}

uint16_t RemoteSdoBlock::Index() const
{
    return uint16_t(ReadNumber(bytes, Field("Index")));
}

void RemoteSdoBlock::SetIndex(uint16_t index)
{
    WriteNumber(bytes, Field("Index"), index);
}

uint8_t RemoteSdoBlock::Subindex() const
{
    return uint8_t(ReadNumber(bytes, Field("Subindex")));
}

void RemoteSdoBlock::SetSubindex(uint8_t subindex)
{
    WriteNumber(bytes, Field("Subindex"), subindex);
}

uint8_t RemoteSdoBlock::Node() const
{
    return uint8_t(ReadNumber(bytes, Field("Node")));
}

void RemoteSdoBlock::SetNode(uint8_t node)
{
    WriteNumber(bytes, Field("Node"), node);
}

uint32_t RemoteSdoBlock::Data() const
{
    return uint32_t(ReadNumber(bytes, Field("Data")));
}

void RemoteSdoBlock::SetData(uint32_t value)
{
    WriteNumber(bytes, Field("Data"), value);
}

bool RemoteSdoBlockLayoutSound()
{
    return SdoBlockLayout().IsSound();
}

SdoRegisters SdoRegistersFor(uint32_t targetBoard)
{
    // Board 1 uses 0x210/0x215 and every other value uses 0x200/0x205; in both, the response block
    // starts kBlockRegisters registers after the request block.
    return targetBoard == 1 ? SdoRegisters{0x210, 0x215} : SdoRegisters{0x200, 0x205};
}

int SdoChannel::ReadSdoResponse()
{
    const SdoRegisters regs = SdoRegistersFor(Settings.TargetBoard);
    // The settings are read on every call, so changing TargetBoard between calls moves the channel
    // to other registers. Any non-zero result from ReadRegsTo becomes 1.
    return ReadRegsTo(uint8_t(Settings.BoardNodeId), regs.response, sdo::kBlockRegisters, response.bytes) != 0 ? 1 : 0;
}

int SdoChannel::WriteSdoRequest()
{
    const SdoRegisters regs = SdoRegistersFor(Settings.TargetBoard);
    return WriteRegs(uint8_t(Settings.BoardNodeId), regs.request, sdo::kBlockRegisters, request.bytes) == 0 ? 0 : 1;
}

int SdoChannel::ResetSdoChannel()
{
    // The read only proves the link works; what the board held is acknowledged without being
    // looked at.
    if (ReadSdoResponse() != 0)
        return 1;
    // Only the handshake bits change, so the acknowledge carries the last request's other fields
    // unchanged.
    PrepareAcknowledge();
    if (WriteSdoRequest() != 0)
        return 1;
    // Cleared only after the acknowledge went out; on a link error the flag stays set and the next
    // transfer tries the reset again.
    m_unreleased = false;
    TheClock().Sleep(sdo::kAfterResetMs);
    return 0;
}

void SdoChannel::PrepareRequest(bool download, uint8_t node, uint16_t index, uint8_t subindex, int size,
                                uint32_t value)
{
    request.SetIndex(index);
    request.SetSubindex(subindex);
    request.SetNode(node);
    request.SetDownload(download);
    request.SetSize(size);
    // On an upload the data bytes keep whatever the image last held.
    if (download)
        request.SetData(value);
    request.SetHandshake(sdo::kNewRequest);
}

int SdoChannel::AwaitResult()
{
    Clock& clock = TheClock();
    const uint32_t start = clock.TickMs();
    for (;;) {
        // The sleep comes before each read, so the first look is kPollMs after the request was
        // written.
        clock.Sleep(sdo::kPollMs);
        if (ReadSdoResponse() != 0)
            return -1;
        const uint8_t handshake = response.Handshake();
        // Idle and busy keep the loop polling; done (2) or failed (3) is returned as it stands.
        if (handshake == sdo::kDone || handshake == sdo::kFailed)
            return handshake;
        // The time is checked after the read, so a result on the last poll still counts. The
        // unsigned subtraction stays correct if TickMs wraps.
        if (clock.TickMs() - start > sdo::kResponseLimitMs)
            return -1;
    }
}

int SdoChannel::Transfer(bool download, uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t& value)
{
    // An exchange that failed on the link may have left a result on the board,
    // which would take no new request and hand back that result instead.
    if (m_unreleased && ResetSdoChannel() != 0)
        return -1;
    PrepareRequest(download, node, index, subindex, size, value);
    // An upload that then fails returns 0 in value.
    if (!download)
        value = 0;
    // Set before the write, because a write reported as failed may still have reached the board.
    m_unreleased = true;
    if (WriteSdoRequest() != 0)
        return -1;
    const int handshake = AwaitResult();
    if (handshake < 0)
        return -1;
    // Done (2) gives 0 and failed (3) gives -2.
    const int result = handshake == sdo::kDone ? 0 : -2;
    // Taken before the acknowledge, while the response copy still holds this result.
    if (result == 0 && !download)
        value = response.Data();
    // A failed result is acknowledged too, which frees the channel.
    PrepareAcknowledge();
    if (WriteSdoRequest() != 0)
        return -1;
    m_unreleased = false;
    TheClock().Sleep(sdo::kAfterResultMs);
    return result;
}

int SdoChannel::RemoteSdoUpload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t& value)
{
    return Transfer(false, node, index, subindex, size, value);
}

int SdoChannel::RemoteSdoDownload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t value)
{
    // The value is passed as a local copy, so the caller's variable is never changed.
    return Transfer(true, node, index, subindex, size, value);
}

SdoChannel& ScanSdoChannel()
{
    // Created on the first call and shared by every free function below.
    static SdoChannel channel;
    return channel;
}

int ReadSdoResponse() { return ScanSdoChannel().ReadSdoResponse(); }
int WriteSdoRequest() { return ScanSdoChannel().WriteSdoRequest(); }
int ResetSdoChannel() { return ScanSdoChannel().ResetSdoChannel(); }

int RemoteSdoUpload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t& value)
{
    return ScanSdoChannel().RemoteSdoUpload(node, index, subindex, size, value);
}

int RemoteSdoDownload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t value)
{
    return ScanSdoChannel().RemoteSdoDownload(node, index, subindex, size, value);
}
