/*
 * Turns the board's calibration registers into what the carousel window shows: state numbers
 * become texts from two fixed tables, and the carousel position becomes degrees. The window checks
 * a position with ZeroPositionStorable before it asks the board to store it as the zero.
 */
#include "carousel/calib/CamCalibration.h"

const char* const CamZeroCalibText[kCamZeroCalibStates] = {
    "OFF",
    "Wait two carousel turns",
    "Move carousel to zero position",
    "Error not valid carousel position!",
};

const char* const CamAbsEncCalibText[kCamAbsEncCalibStates] = {
    "OFF",
    "Received Absolute Encoder calibration command",
    "Calibration not allowed! Machine in ONLINE",
    "Alarm: Absolute Encoder not present!",
    "Procedure aborted! Command removed",
    "Waiting carousel at standstill",
    "Waiting carousel running",
    "Waiting first Encoder Zero signal",
    "Waiting second Encoder Zero signal",
    "Waiting carousel at standstill",
    "Encoder programming in progress",
    "Calibration completed succesfully!",
    "Calibration completed succesfully. Waiting calibration command end",
};

namespace {

template <int N>
QString StateText(const char* const (&texts)[N], uint32_t state)
{
    // A state at or past N gets "Undefined!" instead of indexing past the table. For example, 4 in
    // the four-entry machine-zero table.
    return state < uint32_t(N) ? QString::fromLatin1(texts[state]) : QStringLiteral("Undefined!");
}

} // namespace

QString ZeroCalibStateText(uint32_t state)
{
    return StateText(CamZeroCalibText, state);
}

QString AbsEncCalibStateText(uint32_t state)
{
    return StateText(CamAbsEncCalibText, state);
}

bool ZeroPositionStorable(uint32_t position)
{
    // The value is widened to 64 bits before the comparison. 36000 (360.00°) is still storable;
    // 36001 and above are not.
    return int64_t(position) <= kCamLargestZeroPosition;
}

QString CarouselPositionText(uint32_t position)
{
    // The register counts hundredths of a degree, so 12345 becomes "123.45" and 5 becomes "0.05".
    return QString::number(position * 0.01, 'f', 2);
}
