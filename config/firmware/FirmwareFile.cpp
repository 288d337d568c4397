/*
 * Turns a firmware file's bytes into a FirmwareFile and looks up which board type takes a file's
 * id and how its update must run. ReadFirmwareFile reads at most one byte past the size limit and
 * passes the bytes to ParseFirmwareFile, which splits off the trailer. FindFirmwareIdRule then
 * matches the trailer's id against the fixed table.
 */
#include "config/firmware/FirmwareFile.h"

#include "platform/LittleEndian.h"

#include <QFile>

namespace {

// Each row pairs an id with one board type; the lookup returns the first row whose id and board
// both match.
const std::vector<FirmwareIdRule> kRules = {
    {"KXR00   ", 0, false, false},
    {"YZK00   ", 0, true, true},
    {"ZDTXX   ", 0, true, true},
    {"QMZ00   ", 1, false, false},
    {"QMZ02   ", 1, false, true},
    {"XOL00_CT", 2, true, false},
};

} // namespace

FirmwareFileError ParseFirmwareFile(std::vector<uint8_t> bytes, FirmwareFile& out)
{
    const size_t size = bytes.size();
    // A 10-byte file is refused because its image would be empty; an 11-byte file gives a 1-byte
    // image.
    if (size <= kFirmwareTrailerSize || size > kFirmwareMaxFileSize)
        return FirmwareFileError::BadSize;
    const uint8_t* trailer = bytes.data() + size - kFirmwareTrailerSize;
    out.checksum = le::GetU16(trailer);
    // The 8 id bytes are kept raw, blanks included, so the rule lookup compares them exactly.
    out.boardId.assign(reinterpret_cast<const char*>(trailer + 2), kFirmwareIdLength);
    out.bytes = std::move(bytes);
    return FirmwareFileError::None;
}

FirmwareFileError ReadFirmwareFile(const QString& path, FirmwareFile& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FirmwareFileError::CannotOpen;
    // One byte more than the limit is read: a larger file is refused, never cut.
    const QByteArray data = file.read(qint64(kFirmwareMaxFileSize) + 1);
    if (file.error() != QFileDevice::NoError)
        return FirmwareFileError::ReadFailed;
    return ParseFirmwareFile(std::vector<uint8_t>(data.begin(), data.end()), out);
}

const FirmwareIdRule* FindFirmwareIdRule(std::string_view id, uint32_t targetBoard)
{
    if (id.size() != kFirmwareIdLength)
        return nullptr;
    for (const FirmwareIdRule& rule : kRules)
        if (rule.targetBoard == targetBoard && id == rule.id)
            return &rule;
    return nullptr;
}

const std::vector<FirmwareIdRule>& FirmwareIdRules() { return kRules; }

QString FirmwareChecksumText(uint16_t checksum)
{
    return QStringLiteral("%1").arg(checksum, 4, 16, QLatin1Char('0')).toUpper();
}
