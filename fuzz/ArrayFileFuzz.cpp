// An array data file, loaded against the capacity of the board the first byte chooses.
#include "fuzz/FuzzInput.h"
#include "ide/array/ArrayData.h"
#include "ide/array/ArrayFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int capacity = CapacityForBoard(data[0] % 3);
    ArrayFileContents contents;
    if (ParseArrayFile(FuzzLines(data + 1, size - 1), capacity, contents) == ArrayFileStatus::Ok)
        FUZZ_CHECK(contents.start >= 0 && contents.start + int64_t(contents.values.size()) <= capacity);
    return 0;
}
