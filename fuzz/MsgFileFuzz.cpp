// A message table file (".msg"), taken into the table and written back.
#include "fuzz/FuzzInput.h"
#include "terminal/msgtable/MsgFile.h"
#include "terminal/msgtable/MsgTable.h"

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
