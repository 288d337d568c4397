// The carousel's plate-motor catalogue file: the rows loaded are models 1..9
// with a name of 1..19 characters and a drive flag of 0 or 1, "<< Custom >>"
// stays first, and the names end at the first empty row.
#include "carousel/params/CamMotorTable.h"
#include "fuzz/FuzzInput.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList problems;
    const int loaded = TakeCamMotorLines(FuzzLines(data, size), &problems);
    FUZZ_CHECK(loaded >= 0 && loaded <= kCamLastModelRow - kCamFirstModelRow + 1);
    int filled = 0;
    for (int row = 0; row < kCamMotorRows; ++row) {
        const CamMotorDef& m = CamMotorTable[row];
        const size_t length = strnlen(m.name, sizeof m.name);
        FUZZ_CHECK(length < sizeof m.name);
        if (row >= kCamFirstModelRow && row <= kCamLastModelRow && length > 0) {
            ++filled;
            FUZZ_CHECK(m.newDrive == 0 || m.newDrive == 1);
        }
    }
    FUZZ_CHECK(filled == loaded);
    FUZZ_CHECK(CamMotorTable[kCamMotorRows - 1].name[0] == 0);
    const QStringList names = CamMotorNames();
    FUZZ_CHECK(!names.isEmpty() && names.size() <= kCamMotorRows - 1);
    return 0;
}
