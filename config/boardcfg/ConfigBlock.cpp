#include "config/boardcfg/ConfigBlock.h"

#include "platform/settings/Settings.h"
#include "link/BlockTransfer.h"
#include "platform/LittleEndian.h"

std::array<uint8_t, kConfigImageBytes> BoardConfigImage{};

namespace {

// Probe 0x4063, offset 0, open (no retry), status, block length 32 and offset
// 0, the blocks with an exact last block, end.
BlockTransferOptions ConfigAreaOptions()
{
    BlockTransferOptions o;
    o.area = kAreaConfig;
    o.unit = uint8_t(Settings.BoardNodeId);
    o.probe = BtProbe::CommandRegister;
    o.offsetBeforeOpen = BtOffsetBeforeOpen::Zero;
    o.retryOpen = false;
    o.lastBlock = BtLastBlock::Exact;
    return o;
}

} // namespace

int WriteConfBlock()
{
    BlockTransfer transfer(ConfigAreaOptions());
    return transfer.Write(BoardConfigImage.data(), BoardConfigImage.size()) == BtResult::Done ? 0 : 1;
}

int ReadConfBlock()
{
    // Read into a scratch copy: a failed read leaves the image as it was.
    std::array<uint8_t, kConfigImageBytes> read = BoardConfigImage;
    BlockTransfer transfer(ConfigAreaOptions());
    if (transfer.Read(read.data(), read.size()) != BtResult::Done)
        return 1;
    BoardConfigImage = read;
    return 0;
}

uint16_t ConfigImageSignature()
{
    return le::GetU16(BoardConfigImage.data());
}
