// A message table file (".msg"), taken into the table and written back.
#include "fuzz/FuzzInput.h"
#include "terminal/MsgFile.h"
#include "terminal/MsgTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetMsgTable();
    TakeMsgFileBytes(FuzzBytes(data, size));
    const QByteArray written = MsgFileBytes();
    ResetMsgTable();
    TakeMsgFileBytes(written);
    FUZZ_CHECK(MsgFileBytes() == written);
    PackMsgImage();
    return 0;
}
