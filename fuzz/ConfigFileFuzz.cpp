// A board configuration file (".kxrcfg", ".qmzcfg", ".xolcfg"), read as the
// configuration dialogs read it; the first byte chooses the family. A file of
// another size, or one refused, leaves the record as it was; one taken, saved
// and read again, gives the same bytes.
#include "config/boardcfg/ConfigFiles.h"
#include "config/boardcfg/ConfigRecord.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto family = ConfigFamily(data[0] % 3);
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    const RecordImage before = ConfigRecordOf(family);
    const int result = LoadConfBytes(family, bytes);
    FUZZ_CHECK(result == 0 || result == 1);
    if (result != 0) {
        FUZZ_CHECK(ConfigRecordOf(family) == before);
        return 0;
    }
    FUZZ_CHECK(bytes.size() == ConfigFileBytes(family));
    const QByteArray saved = ConfigFileImage(family);
    FUZZ_CHECK(saved.size() == ConfigFileBytes(family));
    FUZZ_CHECK(LoadConfBytes(family, saved) == 0);
    FUZZ_CHECK(ConfigFileImage(family) == saved);
    return 0;
}
