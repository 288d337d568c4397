#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// The device-description files of the board's field-bus slave interfaces: the
// Profibus-DP GSD file (a template with one module line computed from the
// input and output sizes) and the DeviceNet EDS file (one of four variants by
// I/O size). Windows-1252 text with CR LF, written through a temporary file
// that is renamed over the target.
//
// The values that identify the maker in public registries (the Profibus ident
// number, the DeviceNet vendor id, the vendor name) are program settings
// (platform/settings/ProgramSettings.h) with no built-in values: a file that needs one that
// is not set is not written.

// The module line of the GSD file for these sizes in bytes (the dialog allows
// 10..192 each way).
QString ProfibusModuleLine(int inputBytes, int outputBytes);
// The GSD file's lines: the 68 template lines, the module line, "1", "EndModule".
QStringList ProfibusFileLines(const QString& vendorName, uint16_t identNumber, int inputBytes, int outputBytes);

// The EDS variants by DNET_IO_SIZE index: 8, 32, 64, 128 bytes each way.
constexpr int kEdsVariantCount = 4;
int EdsVariantBytes(int variant);
// The EDS file's 137 lines of variant 0..3.
QStringList DeviceNetFileLines(const QString& vendorName, uint16_t vendorId, int variant);

// Results of the writers.
constexpr int kDeviceFileWritten = 0;
constexpr int kDeviceFileFailed = 1;        // the file could not be created or written
constexpr int kDeviceFileNotConfigured = 2; // the maker's values are not set: nothing written

// Write the file with the maker's values from the settings.
int WriteProfibusFile(const QString& path, int inputBytes, int outputBytes);
int WriteTemplateFile(const QString& path, int variant);

// The configuration dialog's "Create GSD" and "Create EDS": the save chooser,
// the writer and the box that tells its result.
void CreateGsdFileCommand(int inputBytes, int outputBytes);
void CreateEdsFileCommand(int variant);
