/*
 * Holds the panel's one parameter record and its three flags, and answers questions about the
 * record's shape. Word and SetWord reach any 32-bit word by its byte offset, and the dispenser
 * helpers compute those offsets. The field list and the reserved byte ranges are each built once,
 * on first call, from the layout that CamParamTable supplies.
 */
#include "carousel/params/CamParams.h"

#include "carousel/params/CamParamTable.h"
#include "platform/LittleEndian.h"

#include <algorithm>

CamParamsRecord CamParams;
uint8_t CamUpdating = 0;
uint8_t CamAngleTenths = 1;
uint8_t CamPasswordGiven = 0;

// An offset whose word would run past byte 5344 gives 0, so 5340 is the last offset read. The -1
// that CamFieldOffset returns for an unknown name also gives 0.
int32_t CamParamsRecord::Word(int offset) const
{
    if (offset < 0 || offset + 4 > kCamParamsSize)
        return 0;
    return le::GetS32(Data() + offset);
}

// Out-of-range offsets, including -1, are ignored and leave the record as it was.
void CamParamsRecord::SetWord(int offset, int32_t value)
{
    if (offset < 0 || offset + 4 > kCamParamsSize)
        return;
    le::PutS32(Data() + offset, value);
}

void ResetCamParams()
{
    CamParams = CamParamsRecord{};
    CamUpdating = 0;
    CamAngleTenths = 1;
    CamPasswordGiven = 0;
}

namespace {

constexpr int kBlockBBase[kCamDispensers] = {1156, 1184, 924, 952, 980};

} // namespace

// Dispenser d's words are 28 bytes apart, starting at 1008: d=1, k=2 gives 1008+28+8=1044.
int CamDispBlockAOffset(int d, int k)
{
    return 1008 + 28 * d + 4 * k;
}

int CamDispBlockBOffset(int d, int k)
{
    return kBlockBBase[d] + 4 * k;
}

const std::vector<CamField>& CamFields()
{
    static const std::vector<CamField> fields = [] {
        std::vector<CamField> all;
        for (const RecordField& f : CamParamsLayout().Fields())
            all.push_back({f.name.data(), f.offset, f.count});
        // The layout's own order is not relied on; sorting gives the offset order that CamFields
        // promises.
        std::sort(all.begin(), all.end(), [](const CamField& a, const CamField& b) { return a.offset < b.offset; });
        return all;
    }();
    return fields;
}

const CamField* FindCamField(const std::string& name)
{
    for (const CamField& f : CamFields())
        if (name == f.name)
            return &f;
    return nullptr;
}

int CamFieldOffset(const std::string& name, int index)
{
    const CamField* f = FindCamField(name);
    if (!f || index < 0 || index >= f->words)
        return -1;
    return f->offset + 4 * index;
}

std::vector<CamReservedRange> CamReservedRangesOf(const RecordLayout& layout)
{
    std::vector<bool> taken(size_t(layout.Size()), false);
    for (const RecordField& f : layout.Fields())
        for (int i = 0; i < f.count; ++i)
            for (int b = f.ElementOffset(i); b < f.ElementOffset(i) + f.width; ++b)
                if (b >= 0 && b < layout.Size())
                    taken[size_t(b)] = true;
    std::vector<CamReservedRange> free;
    for (int b = 0; b < layout.Size(); ++b) {
        if (taken[size_t(b)])
            continue;
        // Each free byte extends the last range when it directly follows it, or else opens a new
        // one: free bytes 8..11 give {8,8}, then {8,9}, and so on up to {8,11}.
        if (!free.empty() && free.back().last == b - 1)
            free.back().last = b;
        else
            free.push_back({b, b});
    }
    return free;
}

const std::vector<CamReservedRange>& CamReservedRanges()
{
    static const std::vector<CamReservedRange> ranges = CamReservedRangesOf(CamParamsLayout());
    return ranges;
}

const RecordLayout& CamParamsLayout()
{
    return CamParamTable().Layout();
}
