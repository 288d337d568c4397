#pragma once
#include <cstdint>

// The thread-winding head's live registers (two registers per value, the
// first one holding the high half).

constexpr uint16_t kTwRegCommand = 0;            // parameter-set commands
constexpr uint32_t kTwCmdFactoryDefaults = 2;
constexpr uint32_t kTwCmdStoreParameters = 3;
constexpr uint16_t kTwRegCan2 = 2;               // bit 0: CAN2 communication
constexpr uint16_t kTwRegRxCommand = 4;          // the head's received command word
constexpr uint16_t kTwRegRaTarget = 6;
constexpr uint16_t kTwRegRasSx = 8;
constexpr uint16_t kTwRegRasDx = 10;
constexpr uint16_t kTwRegBobbinDiam = 12;
constexpr uint16_t kTwRegTxStatus = 14;          // the head's status word
constexpr uint16_t kTwRegCaActual = 16;
constexpr uint16_t kTwRegDoubleStrokes = 18;
constexpr uint16_t kTwRegFwProfAmp = 20;
constexpr uint16_t kTwRegBwProfAmp = 22;
constexpr uint16_t kTwRegRulloFreq = 24;
constexpr uint16_t kTwRegRoccaSpeed = 26;
constexpr uint16_t kTwRegRaActual = 28;
constexpr uint16_t kTwRegHeadCommand = 64;       // also 0 once the defaults are restored
constexpr uint16_t kTwRegHeadStatus = 66;
constexpr uint16_t kTwRegHeadAlarms = 68;
constexpr uint16_t kTwRegTargetPhase = 70;
constexpr uint16_t kTwRegActualPhase = 72;
constexpr uint16_t kTwRegSimulation = 74;        // bits 1..4 M1..M4, 5..8 drives 5..8
constexpr uint16_t kTwRegCommandWord = 76;
constexpr uint16_t kTwRegM1Command = 78;
constexpr uint16_t kTwRegM1State = 80;
constexpr uint16_t kTwRegDevices = 82;           // bit 2 head, bits 5..10 drives 5..10
constexpr uint16_t kTwRegYarnMeasure = 84;
constexpr uint16_t kTwRegDriveFirst = 96;        // drive n at 96 + 24 (n - 5), n = 5..8
constexpr uint16_t kTwDriveStride = 24;
constexpr uint16_t kTwRegM3Position = 0x1000;
constexpr uint16_t kTwRegM3Velocity = 0x1009;
constexpr uint16_t kTwRegM4Position = 0x1300;
constexpr uint16_t kTwRegM4Velocity = 0x1309;
constexpr uint16_t kTwRegWindingMode = 0x3588;   // the live winding modality
constexpr uint16_t kTwRegLoadCellCalibration = 0x379C;
