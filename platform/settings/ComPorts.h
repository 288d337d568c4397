#pragma once
#include <QString>

// Serial ports are named "COM1".."COM256" in the settings and the dialogs. On
// Linux "COM<n>" maps to a device by this rule:
//  1. an entry named COM<n> in the ZUNA settings folder: a symbolic link to the
//     device, or a text file whose first line is the device path;
//  2. otherwise COM1..COM32 are /dev/ttyS0..31, COM33..COM64 /dev/ttyUSB0..31,
//     COM65..COM96 /dev/ttyACM0..31; higher numbers have no default device.
constexpr int kComPortCount = 256;

// Device path of port n, or empty when the port maps to nothing.
QString ComPortDevice(int n);
// Device path of a port name "COM<n>"; any other name is taken as a device path.
QString ComPortDeviceByName(const QString& portName);

// Probes port n: true when the device exists. inUse is set when it exists but is
// held by another program (an exclusive open, a lock or a lock file) or cannot be
// opened by this user.
bool CheckComPort(int n, bool* inUse);
