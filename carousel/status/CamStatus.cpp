/*
 * Defines the carousel's status arrays and I/O word record, each value-initialized at start, and
 * ResetCamStatus, which returns every one of them to that state.
 */
#include "carousel/status/CamStatus.h"

CamPlateWords CamPlateStatus{};
CamPlateWords CamPlatePos{};
CamPlateWords CamPlateInfo{};
CamPlateWords CamPlateLabelLen{};
std::array<int32_t, kCamStatusPlates> CamPlateBosAdj{};
CamDispStatusArrays CamDispStatus;
CamIOWordsRecord CamIOWords;

void ResetCamStatus()
{
    CamPlateStatus = {};
    CamPlatePos = {};
    CamPlateInfo = {};
    CamPlateLabelLen = {};
    CamPlateBosAdj = {};
    CamDispStatus = {};
    CamIOWords = {};
}
