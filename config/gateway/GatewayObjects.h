#pragma once
#include <QString>

#include <cstdint>

// The gateway window's objects: CANopen objects of the nodes behind the board,
// each read in turn through the board's remote SDO block and shown with its
// value, and the ".cgo" files that keep a list of them.

constexpr uint32_t kTypeSint = 0;
constexpr uint32_t kTypeUsint = 1;
constexpr uint32_t kTypeInt = 2;
constexpr uint32_t kTypeUint = 3;
constexpr uint32_t kTypeDint = 4;
constexpr uint32_t kTypeReal = 5;
constexpr int kGatewayTypeCount = 6;

constexpr int kMaxGatewayObjects = 256;
constexpr int kGatewayDescriptionSize = 40;  // at most 39 characters
constexpr int kGatewayDescriptionTyped = 25; // what the definition dialog lets one type

struct GatewayObject {
    uint32_t node = 0;
    uint32_t index = 0;    // sent as 16 bits
    uint32_t subindex = 0; // sent as 8 bits
    uint32_t length = 1;   // bytes: 1, 2 or 4
    uint32_t type = 0;     // kTypeSint .. kTypeReal
    char description[kGatewayDescriptionSize] = {};
    uint32_t value = 0;    // the raw 32 bits last read or written
    uint32_t valid = 0;    // 1 once a value is known
    uint32_t error = 0;    // 1 after a failed transfer

    QString Description() const;
    // Cut to 39 characters (as Windows-1252).
    void SetDescription(const QString& text);
};

// A definition: no value known, no error.
GatewayObject MakeGatewayObject(uint32_t node, uint32_t index, uint32_t subindex, uint32_t length, uint32_t type,
                                const QString& description = QString());

struct GatewayObjectTable {
    GatewayObject objects[kMaxGatewayObjects];
    int count = 0;

    // Appends an object: false when the table is full.
    bool Append(const GatewayObject& object);
    // Removes object n; the ones after it move up and the freed last slot is cleared.
    void Remove(int n);
    void Clear();
};

// The objects of the gateway window; they live for the whole run.
extern GatewayObjectTable GatewayObjects;
void ResetGatewayObjects();

// The value part of a list line: "Error!!!", "????" or the value by its type (a
// REAL in the general form with 5 significant digits: "1.5", "1.2346E5").
QString FormatGatewayValue(const GatewayObject& object);
// "%03d:%04X.%02X:%d:%-25s = " and the value.
QString FormatGatewayObjectLine(const GatewayObject& object);

// A value typed by the user: ending in H hexadecimal, with ".", "," or "E" a
// single float whose bit pattern is the value, else a decimal integer (a first
// comma is a decimal point). False (value unchanged) when it does not parse.
bool ParseGatewayValue(const QString& answer, uint32_t& value);

// ".cgo" files: the first line "CGO_FILE_V1_DOLV52", then two lines per object
// ("%03d %04X %02X %d %d" node, index, subindex, length, type; the description),
// Windows-1252 with CR LF.
extern const char kCgoHeader[];
enum class CgoResult { Ok, CannotOpen, NotRecognized };
// Reads a list into table; a file that is refused leaves table as it was. At
// most 256 objects are taken; values are unknown, errors clear.
CgoResult ReadCgoFile(const QString& path, GatewayObjectTable& table);
// The same, from file bytes (CR LF or LF).
CgoResult ReadCgoBytes(const QByteArray& bytes, GatewayObjectTable& table);
QByteArray CgoBytes(const GatewayObjectTable& table);
bool WriteCgoFile(const QString& path, const GatewayObjectTable& table);
