/*
 * Checks and stores the carousel's settings password. An entry is parsed as a number. It is
 * accepted when it matches the complement held on the board, or the salted SHA-256 master password
 * from the program settings. A new number is turned into the word to store. CheckCamParams
 * separately screens the record before it is written.
 */
#include "carousel/password/PasswordWord.h"

#include "platform/settings/ProgramSettings.h"
#include "platform/UiService.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr int kMaxDigits = 10;
constexpr int kSaltBytes = 16;

QByteArray Digest(const QByteArray& salt, uint32_t number)
{
    return QCryptographicHash::hash(salt + QByteArray::number(number), QCryptographicHash::Sha256);
}

} // namespace

std::optional<uint32_t> ParsePasswordEntry(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxDigits)
        return std::nullopt;
    // Only ASCII digits pass, so signs and spaces are refused; "007" gives 7, and "4294967296"
    // fails the range test below.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qulonglong value = text.toULongLong();
    if (value > UINT32_MAX)
        return std::nullopt;
    return uint32_t(value);
}

bool MasterPasswordMatches(uint32_t number)
{
    const QString setting = ProgramSettings::CamMasterPassword();
    const qsizetype colon = setting.indexOf(QLatin1Char(':'));
    // A missing colon (-1) or an empty salt part (0) means no master password is set.
    if (colon <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(setting.left(colon).toLatin1());
    const QByteArray hash = QByteArray::fromHex(setting.mid(colon + 1).toLatin1());
    // The hash must decode to exactly 32 bytes, the SHA-256 length, before it is compared.
    return !salt.isEmpty() && hash.size() == 32 && Digest(salt, number) == hash;
}

QString MasterPasswordSetting(uint32_t number, QByteArray salt)
{
    if (salt.isEmpty()) {
        salt.resize(kSaltBytes);
        for (char& c : salt)
            c = char(QRandomGenerator::system()->bounded(256));
    }
    return QString::fromLatin1(salt.toHex() + ':' + Digest(salt, number).toHex());
}

bool PasswordAccepted(const QString& entry, uint32_t storedWord)
{
    const auto number = ParsePasswordEntry(entry);
    if (!number)
        return false;
    // A stored word of 0xFFFFFFFE accepts the entry "1".
    return *number == ~storedWord || MasterPasswordMatches(*number);
}

std::optional<uint32_t> PasswordStoredWord(uint32_t number)
{
    if (number == 0)
        return 0u;
    // 4294967295 would store 0, the no-password value, so it is refused.
    if (~number == 0)
        return std::nullopt;
    return ~number;
}

int CheckCamParams(const CamParamsRecord& record)
{
    const auto refuse = [](const char* text) {
        ShowMessage(QString::fromLatin1(text), kCaptionMessage, MsgIcon::Error);
        return 1;
    };
    // An unknown field name gives offset -1, which Word reads as 0, so it too stops the write.
    if (record.Word(CamFieldOffset("CAM_MASTER_ENC_RES")) == 0)
        return refuse("Master Encoder Resolution cannot be zero! Write to KXR aborted!");
    if (record.Word(CamFieldOffset("CAM_PLATE_GEAR_RATIO")) == 0)
        return refuse("Plate Gear Ratio cannot be zero! Write to KXR aborted!");
    bool anyRotation = false;
    for (int i = 0; i < kCamRotationRows; ++i)
        anyRotation = anyRotation || record.Word(CamFieldOffset("CAM_ROT_ANGLE", i)) != 0;
    // Having no rotation angle set only warns; the write still goes on.
    if (!anyRotation)
        ShowMessage(QStringLiteral("Warning! No plates rotations defined"), kCaptionMessage, MsgIcon::Warning);
    return 0;
}
