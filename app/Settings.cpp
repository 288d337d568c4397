/*
 * Holds the program settings as a fixed-size binary file. A table of field codecs gives each
 * field's byte offset and width, plus the functions that copy it between the record and the byte
 * image. All numbers are little-endian, and texts are zero-terminated UTF-16 or Latin-1. Reading
 * accepts only a file of exactly kSettingsFileSize bytes and otherwise falls back to defaults,
 * which it writes back when the file was missing or of another size. Saving goes through QSaveFile
 * so the file is replaced in one step.
 */
#include "app/Settings.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

SettingsRecord Settings;

namespace {

// One field of the file: where it lies, how wide it is and how it is copied.
struct FieldCodec {
    int offset;
    int width;
    void (*put)(const SettingsRecord&, uint8_t*);
    void (*get)(SettingsRecord&, const uint8_t*);
};

void PutU32(uint8_t* p, uint32_t v)
{
    // Little-endian: 0x12345678 becomes the bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Each codec is built from a member pointer, so one captureless lambda pair per field converts to
// the plain function pointers of FieldCodec.
template <uint32_t SettingsRecord::*M>
FieldCodec U32At(int offset)
{
    return {offset, 4, [](const SettingsRecord& r, uint8_t* p) { PutU32(p, r.*M); },
            [](SettingsRecord& r, const uint8_t* p) { r.*M = GetU32(p); }};
}

template <uint8_t SettingsRecord::*M>
FieldCodec U8At(int offset)
{
    return {offset, 1, [](const SettingsRecord& r, uint8_t* p) { *p = r.*M; },
            [](SettingsRecord& r, const uint8_t* p) { r.*M = *p; }};
}

template <typename Array, Array SettingsRecord::*M>
FieldCodec BytesAt(int offset)
{
    // The width counts elements, so elements must be single bytes for it to equal the byte count.
    static_assert(sizeof(typename Array::value_type) == 1);
    return {offset, int(std::tuple_size_v<Array>),
            [](const SettingsRecord& r, uint8_t* p) { std::memcpy(p, (r.*M).data(), (r.*M).size()); },
            [](SettingsRecord& r, const uint8_t* p) { std::memcpy((r.*M).data(), p, (r.*M).size()); }};
}

template <std::array<char16_t, 512> SettingsRecord::*M>
FieldCodec Utf16At(int offset)
{
    // 512 UTF-16 units take 1024 bytes, each unit low byte first.
    return {offset, 1024,
            [](const SettingsRecord& r, uint8_t* p) {
                for (int i = 0; i < 512; ++i) {
                    p[2 * i] = static_cast<uint8_t>((r.*M)[i]);
                    p[2 * i + 1] = static_cast<uint8_t>((r.*M)[i] >> 8);
                }
            },
            [](SettingsRecord& r, const uint8_t* p) {
                for (int i = 0; i < 512; ++i)
                    (r.*M)[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
            }};
}

const std::array<FieldCodec, 26>& Layout()
{
    using R = SettingsRecord;
    // Built once on first use. The fields follow each other with no gap: fifteen 4-byte words end
    // at 0x3C, the three 1024-byte texts run from 0x058 to 0xC58, and the last word ends at 0xC74,
    // which is 3188 bytes.
    static const std::array<FieldCodec, 26> layout = {
        U32At<&R::ComPort>(0x000),
        U32At<&R::TargetBoard>(0x004),
        U32At<&R::CanHwType>(0x008),
        U32At<&R::Reserved0C>(0x00C),
        U32At<&R::UseCanInterface>(0x010),
        U32At<&R::BoardNodeId>(0x014),
        U32At<&R::BaudIndex>(0x018),
        U32At<&R::CanNodeId>(0x01C),
        U32At<&R::Reserved20>(0x020),
        U32At<&R::CanBaudIndex>(0x024),
        U32At<&R::Reserved28>(0x028),
        U32At<&R::FontSize>(0x02C),
        U32At<&R::Rs422HalfDuplex>(0x030),
        U32At<&R::CheckUpdatesAtStart>(0x034),
        U32At<&R::ServiceInterface>(0x038),
        BytesAt<std::array<uint8_t, 20>, &R::Reserved3C>(0x03C),
        U8At<&R::SyntaxHighlight>(0x050),
        U8At<&R::AutoSaveOn>(0x051),
        BytesAt<std::array<uint8_t, 2>, &R::Padding52>(0x052),
        U32At<&R::AutoSaveMinutes>(0x054),
        Utf16At<&R::WorkingFolder>(0x058),
        Utf16At<&R::LastFile1>(0x458),
        Utf16At<&R::Reserved858>(0x858),
        U8At<&R::LinkIsEthernet>(0xC58),
        BytesAt<std::array<char, 23>, &R::IpAddress>(0xC59),
        U32At<&R::TcpPort>(0xC70),
    };
    return layout;
}

void MakeFolder(const QString& parent, const QString& name)
{
    QDir dir(parent);
    if (!dir.exists(name))
        dir.mkdir(name); // one level; a failure is ignored
}

} // namespace

std::array<uint8_t, kSettingsFileSize> SettingsToBytes(const SettingsRecord& record)
{
    // Zero-filled first, so any byte that no field covers is written as 0.
    std::array<uint8_t, kSettingsFileSize> bytes{};
    for (const FieldCodec& field : Layout())
        field.put(record, bytes.data() + field.offset);
    return bytes;
}

SettingsRecord SettingsFromBytes(const std::array<uint8_t, kSettingsFileSize>& bytes)
{
    SettingsRecord record;
    for (const FieldCodec& field : Layout())
        field.get(record, bytes.data() + field.offset);
    return record;
}

QString PathFieldText(const std::array<char16_t, 512>& field)
{
    qsizetype n = 0;
    // Stops at the first zero unit; a field with no zero yields all 512 units.
    while (n < qsizetype(field.size()) && field[n] != 0)
        ++n;
    return QString(reinterpret_cast<const QChar*>(field.data()), n);
}

void SetPathField(std::array<char16_t, 512>& field, const QString& text)
{
    field.fill(0);
    // At most 511 units are copied, which leaves a terminating zero: a 600-character path keeps
    // only its first 511.
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(field.size()) - 1);
    for (qsizetype i = 0; i < n; ++i)
        field[i] = text[i].unicode();
}

QString IpAddressText(const SettingsRecord& record)
{
    const auto& f = record.IpAddress;
    return QString::fromLatin1(f.data(), qsizetype(strnlen(f.data(), f.size())));
}

void SetIpAddress(SettingsRecord& record, const QString& text)
{
    record.IpAddress.fill(0);
    // At most 22 bytes are copied, so the zero from fill always ends the text.
    const QByteArray bytes = text.toLatin1().left(int(record.IpAddress.size()) - 1);
    std::memcpy(record.IpAddress.data(), bytes.constData(), size_t(bytes.size()));
}

QString SettingsFolder() { return JoinPath(LocalAppDataDir(), QStringLiteral("ZUNA")); }

QString SettingsFilePath() { return JoinPath(SettingsFolder(), QStringLiteral("MORVAN_KXR.CFG")); }

QString DefaultWorkingFolder()
{
    return JoinPath(JoinPath(DocumentsDir(), QStringLiteral("ZUNA")), QStringLiteral("Morvan KXR"));
}

void DefaultSettings()
{
    // Resets every field to the record's default, then sets the IP address text and the default
    // working folder path.
    Settings = SettingsRecord{};
    SetIpAddress(Settings, QString::fromLatin1(kDefaultIpAddress));
    SetPathField(Settings.WorkingFolder, DefaultWorkingFolder());
    // On Windows the known folders always exist; here the Documents folder may not.
    QDir().mkpath(DocumentsDir());
    const QString zuna = JoinPath(DocumentsDir(), QStringLiteral("ZUNA"));
    // MakeFolder creates one level only, so the parent is made before the child.
    MakeFolder(DocumentsDir(), QStringLiteral("ZUNA"));
    MakeFolder(zuna, QStringLiteral("Morvan KXR"));
}

void ReadSettingsFile()
{
    const QString path = SettingsFilePath();
    const QFileInfo info(path);
    // Only a file of exactly the record's size is decoded; a missing file, or one of any other
    // size, is replaced by the defaults below.
    if (info.exists() && info.size() == kSettingsFileSize) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            DefaultSettings(); // this run only; the file stays as it is
            return;
        }
        std::array<uint8_t, kSettingsFileSize> bytes{};
        if (file.read(reinterpret_cast<char*>(bytes.data()), kSettingsFileSize) != kSettingsFileSize) {
            DefaultSettings();
            return;
        }
        Settings = SettingsFromBytes(bytes);
        // Relative paths now resolve against the stored working folder.
        QDir::setCurrent(PathFieldText(Settings.WorkingFolder));
        return;
    }
    DefaultSettings();
    // Written at once, so the next start finds a file of the right size.
    SaveSettings();
}

void SaveSettings()
{
    QDir().mkpath(LocalAppDataDir()); // may be missing on a fresh Linux account
    MakeFolder(LocalAppDataDir(), QStringLiteral("ZUNA"));
    const auto bytes = SettingsToBytes(Settings);
    QSaveFile file(SettingsFilePath());
    // Nothing is written if the file cannot be opened; the settings then stay in memory only.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(reinterpret_cast<const char*>(bytes.data()), kSettingsFileSize);
    // The old file is replaced only when commit succeeds, so a failed write leaves it whole.
    file.commit();
}
