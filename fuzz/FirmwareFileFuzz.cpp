// A firmware file (".ebi"): a file that is taken keeps every byte, its trailer
// gives the checksum and the 8-character board id, and the id is looked up for
// each board type.
#include "config/firmware/FirmwareFile.h"
#include "fuzz/FuzzInput.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FirmwareFile file;
    if (ParseFirmwareFile(std::vector<uint8_t>(data, data + size), file) != FirmwareFileError::None) {
        FUZZ_CHECK(size <= kFirmwareTrailerSize || size > kFirmwareMaxFileSize);
        FUZZ_CHECK(file.bytes.empty());
        return 0;
    }
    FUZZ_CHECK(file.bytes.size() == size && std::memcmp(file.bytes.data(), data, size) == 0);
    FUZZ_CHECK(file.ImageLength() + kFirmwareTrailerSize == size && file.boardId.size() == kFirmwareIdLength);
    for (uint32_t board = 0; board < 3; ++board)
        if (const FirmwareIdRule* rule = FindFirmwareIdRule(file.boardId, board))
            FUZZ_CHECK(rule->targetBoard == board && file.boardId == rule->id);
    FUZZ_CHECK(FirmwareChecksumText(file.checksum).size() == 4);
    return 0;
}
