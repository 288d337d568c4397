#pragma once
#include <QString>

#include <cstdint>

// The texts and numbers of the carousel status poll, without a window.

// Upper-case hex with at least digits digits and an "H": 161 -> "00A1H".
QString CamHexText(uint32_t value, int digits);
// value x 0.01 as "0.00", value x 0.1 as "0.0".
QString CamHundredths(int64_t value);
QString CamTenths(int64_t value);

// The machine status word (0x6040): the caption of the status label and the
// hint of the status edit. masterIsKxr: the machine master setting is non-zero.
struct CamMachineStatusText {
    QString caption;
    QString hint;
};
CamMachineStatusText CamMachineStatus(uint16_t word, bool masterIsKxr);

// Machine state (0x6485): "STOPPED" .. "SYSTEM INIT", "Undefined!" beyond.
QString CamMachineStateText(uint32_t state);

// The hints of the vision command word (0x6140) and status word (0x6147):
// the names of the set bits, joined by line feeds.
QString CamVisionCommandHint(uint16_t word);
QString CamVisionStatusHint(uint16_t word);

// "Plates #: " and the number of every plate whose bit is set, each followed by a blank.
QString CamPlatesText(uint32_t mask);

// Start angle of a pie's two-degree wedge for a position in hundredths of a
// degree: position 0 at the top (90), always 0..359.
int CamPieAngle(uint32_t hundredths);

// The absolute value of a speed register pair read as a signed 32-bit number.
uint32_t CamSpeedMagnitude(uint32_t raw);
