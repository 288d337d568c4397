/*
 * Moves ArrayBuffer elements to or from the board one at a time. Transfer clamps the
 * ArrayStart/ArrayCount window to the buffer. For each element, TransferElement writes the
 * element's index and then exchanges the two value registers. Progress and stop requests pass
 * through the hooks, and the message loop runs every fourth element so that a click on Abort can
 * be seen.
 */
#include "ide/array/ArrayTransfer.h"

#include "platform/settings/Settings.h"
#include "ide/array/ArrayData.h"
#include "link/Exchange.h"
#include "platform/Pump.h"

#include <algorithm>

namespace {

enum class Direction { Read, Write };

uint8_t BoardUnit()
{
    // Only the low 8 bits of BoardNodeId are used as the unit.
    return uint8_t(Settings.BoardNodeId);
}

// One element: select it, then move its value. False with the cause in result.
bool TransferElement(Direction direction, int k, ArrayTransferResult& result)
{
    // Only the low 16 bits reach the index register: element 70000 selects 4464.
    const uint16_t index = uint16_t(k & 0xFFFF);
    if (WriteRegs(BoardUnit(), kArrayIndexRegister, 1, &index) != 0) {
        result.indexFailed = true;
        return false;
    }
    uint32_t& element = ArrayBuffer[size_t(k)];
    if (direction == Direction::Read) {
        return ReadRegValue(BoardUnit(), kArrayValueRegister, 2, element) == 0;
    }
    return WriteRegs(BoardUnit(), kArrayValueRegister, 2, &element) == 0;
}

int Transfer(Direction direction, const ArrayTransferHooks& hooks, ArrayTransferResult& result)
{
    result = ArrayTransferResult{};
    // A start at or past the buffer's end gives first equal to the buffer size and a count of 0; a
    // count of zero or less moves nothing and returns 0.
    const int first = std::clamp(ArrayStart, 0, kArrayBufferSize);
    const int count = std::min(ArrayCount, kArrayBufferSize - first);
    for (int i = 0; i < count; ++i) {
        if (!TransferElement(direction, first + i, result)) {
            result.failedElement = first + i;
            // The cause is the link's last failure, as recorded after the failing exchange.
            result.cause = LastLinkFailure;
            return 1;
        }
        result.done = i + 1;
        if (hooks.progress)
            hooks.progress(result.done);
        // Checked after i = 0, 4, 8 and so on. A stop seen after the last element is ignored, so a
        // finished run reports success. With 10 elements, a stop seen at the check after i = 8
        // ends the run with done 9.
        if (i % 4 == 0) {
            ProcessMessages();
            if (hooks.stopRequested && hooks.stopRequested() && i + 1 < count) {
                result.stopped = true;
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

int ReadArrayFromBoard(const ArrayTransferHooks& hooks, ArrayTransferResult& result)
{
    return Transfer(Direction::Read, hooks, result);
}

int WriteArrayToBoard(const ArrayTransferHooks& hooks, ArrayTransferResult& result)
{
    return Transfer(Direction::Write, hooks, result);
}

int StoreArraysToFlash()
{
    const uint32_t command = kStoreArraysCommand;
    return WriteRegs(BoardUnit(), kFlashCommandRegister, 2, &command) == 0 ? 0 : 1;
}

QString TransferFailureDetail(const ArrayTransferResult& result)
{
    // indexFailed decides which register the line names.
    return QStringLiteral("Stopped at element %1 (%2 register): %3.")
        .arg(result.failedElement)
        .arg(result.indexFailed ? QStringLiteral("index") : QStringLiteral("value"))
        .arg(LinkFailureText(result.cause));
}
