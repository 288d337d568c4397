// An NVRAM image file, read as the utility reads it: taken whole when it has
// exactly the image's size, else refused with the image as it was. Saved and
// read again, the image gives the same bytes.
#include "fuzz/FuzzInput.h"
#include "terminal/nvram/Nvram.h"

#include <cstring>

namespace {
QByteArray ImageBytes()
{
    return QByteArray(reinterpret_cast<const char*>(NvramImage), qsizetype(kNvramBytes));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::memset(NvramImage, 0xC3, kNvramBytes);
    const QByteArray before = ImageBytes();
    const NvramFileResult result = TakeNvramBytes(FuzzBytes(data, size));
    FUZZ_CHECK((result == NvramFileResult::Loaded) == (size == kNvramBytes));
    if (result != NvramFileResult::Loaded) {
        FUZZ_CHECK(result == NvramFileResult::WrongSize && ImageBytes() == before);
        return 0;
    }
    const QByteArray saved = ImageBytes();
    FUZZ_CHECK(saved == FuzzBytes(data, size));
    ResetNvramImage();
    FUZZ_CHECK(TakeNvramBytes(saved) == NvramFileResult::Loaded && ImageBytes() == saved);
    return 0;
}
