// A PELDO-4 cam import file: the first two bytes give the first element, the
// third the board whose capacity holds.
#include "fuzz/FuzzInput.h"
#include "ide/array/ArrayData.h"
#include "ide/array/ArrayFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int start = data[0] | data[1] << 8;
    const int capacity = CapacityForBoard(data[2] % 3);
    std::vector<uint16_t> lowHalves;
    if (ParseCamFile(FuzzLines(data + 3, size - 3), start, capacity, lowHalves) == ArrayFileStatus::Ok)
        FUZZ_CHECK(start + int64_t(lowHalves.size()) <= capacity);
    return 0;
}
