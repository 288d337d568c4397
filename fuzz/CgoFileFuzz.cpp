// A CANopen gateway object list: a list that loads holds at most 256 objects,
// each in range, and writes back as a file that loads to the same list.
#include "config/gateway/GatewayObjects.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GatewayObjectTable table;
    if (ReadCgoBytes(FuzzBytes(data, size), table) != CgoResult::Ok)
        return 0;
    FUZZ_CHECK(table.count >= 0 && table.count <= kMaxGatewayObjects);
    for (int i = 0; i < table.count; ++i) {
        const GatewayObject& o = table.objects[i];
        FUZZ_CHECK(o.node >= 1 && o.node <= 127 && o.index <= 0xFFFF && o.subindex <= 0xFF);
        FUZZ_CHECK((o.length == 1 || o.length == 2 || o.length == 4) && o.type < uint32_t(kGatewayTypeCount));
        FUZZ_CHECK(o.description[kGatewayDescriptionSize - 1] == 0);
        (void)FormatGatewayObjectLine(o);
    }
    GatewayObjectTable again;
    FUZZ_CHECK(ReadCgoBytes(CgoBytes(table), again) == CgoResult::Ok);
    FUZZ_CHECK(again.count == table.count && CgoBytes(again) == CgoBytes(table));
    return 0;
}
