// The board's replies to the configuration services: the first byte chooses
// the service (remote SDO upload and download, the network scan, the drive
// configuration, the gateway refresh, the configuration Get and Send, the
// firmware update, the QMZ machine code), the rest answers its requests.
#include "config/boardcfg/ConfigBlock.h"
#include "config/canscan/CanScan.h"
#include "config/canscan/NetworkScan.h"
#include "config/firmware/FirmwareUpdate.h"
#include "config/gateway/GatewayRefresh.h"
#include "config/qmz/QmzMachine.h"
#include "config/sdo/RemoteSdo.h"
#include "fuzz/FuzzBoard.h"

#include <algorithm>

namespace {

// The accepted replies to reads of the response block, last one first.
const FuzzRequest* LastResponseRead(const FuzzBoard& board)
{
    const uint16_t response = SdoRegistersFor(Settings.TargetBoard).response;
    // Searched from the newest request back, so this finds the most recent accepted read of the
    // whole five-register block at the response address for the current TargetBoard.
    for (auto r = board.requests.rbegin(); r != board.requests.rend(); ++r)
        if (!r->Write() && r->accepted && r->first == response && r->count == sdo::kBlockRegisters)
            return &*r;
    return nullptr;
}

// Rebuilds the block as the channel lays it out: register i's high byte goes to byte 2i and its
// low byte to 2i+1. A register value of 0x8012 gives bytes 0x80 and 0x12, so the handshake is 0x80
// >> 6 = 2 (done).
RemoteSdoBlock BlockOf(const FuzzRequest& r)
{
    RemoteSdoBlock block;
    for (int i = 0; i < sdo::kBlockRegisters; ++i) {
        block.bytes[2 * i] = uint8_t(r.values[size_t(i)] >> 8);
        block.bytes[2 * i + 1] = uint8_t(r.values[size_t(i)] & 0xFF);
    }
    return block;
}

void SdoTransfers(FuzzBoard& board, bool download)
{
    // A fresh channel with two transfers, so the second one takes the reset path when the first
    // ended with -1.
    SdoChannel channel;
    for (int n = 0; n < 2; ++n) {
        // Node 1..127, index 0x1000..0x10FF, any subindex, and a size of 1, 2 or 4.
        const uint8_t node = uint8_t(1 + board.Take() % 127);
        const uint16_t index = uint16_t(0x1000 + board.Take());
        const uint8_t sub = board.Take();
        const int size = std::array{1, 2, 4}[board.Take() % 3];
        // A non-zero starting value, so an upload that succeeds must have replaced it with the
        // response data.
        uint32_t value = 0x12345678;
        const size_t before = board.requests.size();
        const int result = download ? channel.RemoteSdoDownload(node, index, sub, size, value)
                                    : channel.RemoteSdoUpload(node, index, sub, size, value);
        FUZZ_CHECK(result == 0 || result == -1 || result == -2);
        // After -1 no finished response is guaranteed to have been read, so there is nothing to
        // compare.
        if (result == -1)
            continue;
        const FuzzRequest* last = LastResponseRead(board);
        FUZZ_CHECK(last != nullptr && board.requests.size() > before);
        const RemoteSdoBlock response = BlockOf(*last);
        // The last response read must show done for 0 and failed for -2.
        FUZZ_CHECK(response.Handshake() == (result == 0 ? sdo::kDone : sdo::kFailed));
        if (!download && result == 0)
            FUZZ_CHECK(value == response.Data());
        // The request image still holds this transfer's fields, and its handshake is the
        // acknowledge that went out last.
        FUZZ_CHECK(channel.request.Node() == node && channel.request.Index() == index &&
                   channel.request.Subindex() == sub && channel.request.Size() == size);
        FUZZ_CHECK(channel.request.Handshake() == sdo::kAcknowledge);
    }
}

void NetworkScan(FuzzBoard& board)
{
    CanNetworkScan scan;
    QStringList lines;
    // The first sink clears the collected lines and the second appends one; the others ignore what
    // they get.
    scan.SetSinks({[&] { lines.clear(); }, [&](const QString& line) { lines << line; }, [](int) {}, [](bool) {}, [] {},
                   [](const QString&) {}});
    scan.ReadBoardBaud();
    // Nodes 1..lastNode are scanned, 1 to 8, so at most that many lines come back.
    const int lastNode = 1 + board.Take() % 8;
    scan.Scan(lastNode, board.Take() % 4);
    FUZZ_CHECK(!scan.Scanning() && lines.size() <= lastNode);
    for (int i = 0; i < int(lines.size()); ++i)
        FUZZ_CHECK(scan.Found(i + 1) == (lines[i] != NotFoundLine(i + 1)));
    // Row runs from -1 to lines.size() - 1; it is -1 when the input byte is a multiple of
    // lines.size() + 1.
    const int row = int(board.Take() % (lines.size() + 1)) - 1;
    // Input decides whether the new node id and new baud rate are changed, and whether the
    // callback returns true or false.
    scan.Configure(row, int(lines.size()), board.Take() % 4, [&](CanNetworkScan::DriveValues& values) {
        if (board.Take() & 1)
            values.newNodeId = board.Take() % 128;
        if (board.Take() & 1)
            values.newBaud = board.Take() % 4;
        return (board.Take() & 1) != 0;
    });
}

void DriveConfiguration(FuzzBoard& board)
{
    const int node = 1 + board.Take() % 127;
    // Reads give -1 or a value of up to 16 bits.
    for (const int value : {ReadDriveNodeId(node), ReadDriveBaudRate(node)})
        FUZZ_CHECK(value >= -1 && value <= 0xFFFF);
    const size_t before = board.requests.size();
    const int id = WriteDriveNodeId(node, board.Take());
    // A write result lies between kGuardNotConfigured and 0.
    FUZZ_CHECK(id >= kGuardNotConfigured && id <= 0);
    const int baud = WriteDriveBaudRate(node, board.Take() % 4);
    FUZZ_CHECK(baud >= kGuardNotConfigured && baud <= 0);
    // When both writes report not configured, no request went to the board at all.
    if (id == kGuardNotConfigured && baud == kGuardNotConfigured)
        FUZZ_CHECK(board.requests.size() == before);
}

void GatewayRefreshTicks(FuzzBoard& board)
{
    GatewayObjectTable table;
    // Zero to three objects, with indices 0x6000..0x60FF and a length of 1, 2 or 4.
    const int objects = board.Take() % 4;
    for (int i = 0; i < objects; ++i)
        table.Append(MakeGatewayObject(1 + board.Take() % 127, 0x6000u + board.Take(), board.Take(),
                                       std::array{1u, 2u, 4u}[board.Take() % 3], board.Take() % kGatewayTypeCount));
    GatewayRefresh refresh(table);
    if (refresh.Start() != 0)
        return;
    bool readSent = true; // what the last request that went out was
    for (int tick = 0; tick < 24; ++tick) {
        // When an input byte is a multiple of 5, a write is queued; the std::max keeps the modulo
        // away from zero when the table is empty.
        if (board.Take() % 5 == 0)
            refresh.RequestWrite(board.Take() % std::max(1, objects), 0xA5000000u | board.Take());
        const bool pending = refresh.WritePending();
        const GatewayRefresh::Step step = refresh.Tick();
        if (step.outcome == GatewayRefresh::Outcome::Sent)
            readSent = !pending;
        if (step.outcome != GatewayRefresh::Outcome::Updated || step.object < 0)
            continue;
        FUZZ_CHECK(step.object < table.count);
        const GatewayObject& o = table.objects[step.object];
        const FuzzRequest* last = LastResponseRead(board);
        FUZZ_CHECK(last != nullptr);
        const RemoteSdoBlock response = BlockOf(*last);
        // An object's error flag is 1 exactly when the last response read showed failed.
        FUZZ_CHECK(o.error == (response.Handshake() == sdo::kFailed ? 1u : 0u));
        // The value is compared only after a read; after a write the object's value does not come
        // from the response.
        if (readSent && o.error == 0)
            FUZZ_CHECK(o.valid == 1 && o.value == response.Data());
    }
}

// A Get, then a Send of what it read: the image goes back byte for byte.
void ConfigGetAndSend(FuzzBoard& board)
{
    // Filled with 0x5A, so a failed Get that still touched the image would show.
    BoardConfigImage.fill(0x5A);
    const auto before = BoardConfigImage;
    if (ReadConfBlock() != 0) {
        FUZZ_CHECK(BoardConfigImage == before);
        return;
    }
    const auto read = BoardConfigImage;
    board.StopFuzzing();
    // Cleared so that only the Send's bytes are collected.
    board.blocksWritten.clear();
    FUZZ_CHECK(WriteConfBlock() == 0);
    const QByteArray& sent = board.blocksWritten;
    FUZZ_CHECK(sent == QByteArray(reinterpret_cast<const char*>(read.data()), qsizetype(read.size())));
}

// The image goes out byte for byte when the update ends well.
void FirmwareUpdate(FuzzBoard& board)
{
    const bool keepsBaud = board.Take() & 1;
    // An image of 1 to 200 bytes; each byte is XORed with its index, so repeated input bytes still
    // give different image bytes.
    std::vector<uint8_t> image(1 + board.Take() % 200);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(board.Take() ^ i);
    (void)CheckFirmwareBoard(1, Settings.TargetBoard, "KXR02   ");
    board.blocksWritten.clear();
    bool aborted = false;
    const int result = ProgramFirmware(1, image.data(), image.size(), keepsBaud, {}, &aborted);
    FUZZ_CHECK(result == kFirmwareDone || result == kFirmwareNotReady || result == kFirmwareLinkError);
    // The bytes are compared only when the update ended with done and was not aborted.
    if (result != kFirmwareDone || aborted)
        return;
    const QByteArray& sent = board.blocksWritten;
    // Example: a 7-byte image gives 6 bytes expected on the board.
    const size_t whole = image.size() & ~size_t(1); // a last odd byte has no register of its own
    FUZZ_CHECK(sent == QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(whole)));
}

void QmzMachineCode(FuzzBoard& board)
{
    CloseComm(); // both open the link for themselves
    uint32_t code = 0;
    // The code is the high word then the low word: register values {0x0001, 0x0002} give
    // 0x00010002.
    if (ReadQmzMachineCode(code) == QmzMachineResult::Done) {
        bool found = false;
        for (auto r = board.requests.rbegin(); r != board.requests.rend() && !found; ++r)
            if (!r->Write() && r->accepted && r->first == kQmzMachineCodeRegister && r->count == 2) {
                FUZZ_CHECK(code == (uint32_t(r->values[0]) << 16 | r->values[1]));
                found = true;
            }
        FUZZ_CHECK(found);
    }
    const int row = board.Take() % 8;
    // Cleared so that only the write's requests are counted.
    board.requests.clear();
    if (WriteQmzMachineCode(row) == QmzMachineResult::Done) {
        std::vector<const FuzzRequest*> writes;
        for (const FuzzRequest& r : board.requests)
            if (r.Write() && r.accepted)
                writes.push_back(&r);
        // Exactly two accepted writes: the code, then the store command.
        FUZZ_CHECK(writes.size() == 2);
        // The row is 0..7, so the code is one of eight values starting at kQmzMachineCodeBase.
        const uint32_t expected = kQmzMachineCodeBase + uint32_t(row);
        FUZZ_CHECK(writes[0]->first == kQmzMachineCodeRegister && writes[0]->values ==
                   (std::vector<uint16_t>{uint16_t(expected >> 16), uint16_t(expected & 0xFFFF)}));
        FUZZ_CHECK(writes[1]->first == kQmzStoreRegister &&
                   writes[1]->values == (std::vector<uint16_t>{0, uint16_t(kQmzStoreSettings)}));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t service = data[0] % 8;
    // Byte 0 picks the service and byte 1 picks the board value 0..2; service 7 always uses 1. The
    // board's replies start at byte 2.
    FuzzBoard board(data + 2, size - 2, service == 7 ? 1 : data[1] % 3);
    if (!board.Open())
        return 0;
    switch (service) {
    case 0: SdoTransfers(board, false); break;
    case 1: SdoTransfers(board, true); break;
    case 2: NetworkScan(board); break;
    case 3: DriveConfiguration(board); break;
    case 4: GatewayRefreshTicks(board); break;
    case 5: ConfigGetAndSend(board); break;
    case 6: FirmwareUpdate(board); break;
    case 7: QmzMachineCode(board); break;
    }
    return 0;
}
