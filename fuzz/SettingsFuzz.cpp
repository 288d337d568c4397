// The settings file's 3188 bytes (shorter inputs are padded with zeros): the
// record read from them writes back the same bytes.
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::array<uint8_t, kSettingsFileSize> bytes{};
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    const SettingsRecord record = SettingsFromBytes(bytes);
    FUZZ_CHECK(SettingsToBytes(record) == bytes);
    PathFieldText(record.WorkingFolder);
    PathFieldText(record.LastFile1);
    IpAddressText(record);
    return 0;
}
