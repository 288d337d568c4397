#pragma once
#include <array>
#include <cstdint>

// What the carousel status poll last read, for the Debug page and the plate,
// dispenser and KXR I/O status windows. Written only by the poll; zero at
// program start; kept when the poll stops. Index i is plate i+1 (0..29),
// index d dispenser d+1 (0..4).
constexpr int kCamStatusPlates = 30;
constexpr int kCamStatusDispensers = 5;

using CamPlateWords = std::array<uint32_t, kCamStatusPlates>;
using CamDispWords = std::array<uint32_t, kCamStatusDispensers>;

// Plate status word; 0 when the plate's CAN node is absent.
extern CamPlateWords CamPlateStatus;
// Plate position in hundredths of a degree; 0 when absent.
extern CamPlateWords CamPlatePos;
// Plate info word; 0 when absent.
extern CamPlateWords CamPlateInfo;
// Detected label length in hundredths of a degree; 0 when absent.
extern CamPlateWords CamPlateLabelLen;
// Vision adjustment per plate in tenths of a degree, -1 = none (read only
// while the Vision sub-page is shown).
extern std::array<int32_t, kCamStatusPlates> CamPlateBosAdj;

struct CamDispStatusArrays {
    CamDispWords status{}, inputs{}, speed{}, labelLength{}, labelCounter{}, phase{}, alarmCode{}, errorRegister{},
        driveRegister{};
};
extern CamDispStatusArrays CamDispStatus;

struct CamIOWordsRecord {
    uint32_t pulseActual = 0; // encoder pulse counter, actual
    uint32_t pulseLast = 0;   // encoder pulse counter, last
    uint32_t inputs = 0;      // board digital inputs (0x1100)
    uint32_t outputs = 0;     // board digital outputs (0x1101)
};
extern CamIOWordsRecord CamIOWords;

// Everything back to zero, as at program start (for tests).
void ResetCamStatus();
