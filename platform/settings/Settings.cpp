/*
 * Packs the global settings record into the fixed-size settings file and unpacks it again through
 * one field table, and loads and saves that file. ReadSettingsFile takes a file only when its size
 * is exactly kSettingsFileSize and hands the bytes to TakeSettingsBytes, which decodes them and
 * makes the working folder current. In every other case DefaultSettings refills the record.
 * SaveSettings builds the folder chain one level at a time and writes the packed bytes through
 * WriteFileAtomically. Every function here reads or replaces the one global Settings.
 */
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsFileBytes.h"

#include "platform/Paths.h"
#include "platform/RecordLayout.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

// The settings file, field by field.
const StructCodec<SettingsRecord>& Codec()
{
    using R = SettingsRecord;
    // Built once on first use and shared by every caller. Each offset and width must agree with
    // SettingsRecord and cover the file exactly: WorkingFolder at 0x058 holds 512 UTF-16 units,
    // which is 1024 bytes, so it ends at 0x458 where LastFile1 starts. TcpPort at 0xC70 plus 4
    // bytes ends at 0xC74, which is 3188.
    static const StructCodec<R> codec("SettingsRecord", kSettingsFileSize, {
        Bind<&R::ComPort>(field::U32("ComPort", 0x000)),
        Bind<&R::TargetBoard>(field::U32("TargetBoard", 0x004)),
        Bind<&R::CanHwType>(field::U32("CanHwType", 0x008)),
        Bind<&R::Reserved0C>(field::U32("Reserved0C", 0x00C)),
        Bind<&R::UseCanInterface>(field::U32("UseCanInterface", 0x010)),
        Bind<&R::BoardNodeId>(field::U32("BoardNodeId", 0x014)),
        Bind<&R::BaudIndex>(field::U32("BaudIndex", 0x018)),
        Bind<&R::CanNodeId>(field::U32("CanNodeId", 0x01C)),
        Bind<&R::Reserved20>(field::U32("Reserved20", 0x020)),
        Bind<&R::CanBaudIndex>(field::U32("CanBaudIndex", 0x024)),
        Bind<&R::Reserved28>(field::U32("Reserved28", 0x028)),
        Bind<&R::FontSize>(field::U32("FontSize", 0x02C)),
        Bind<&R::Rs422HalfDuplex>(field::U32("Rs422HalfDuplex", 0x030)),
        Bind<&R::CheckUpdatesAtStart>(field::U32("CheckUpdatesAtStart", 0x034)),
        Bind<&R::ServiceInterface>(field::U32("ServiceInterface", 0x038)),
        Bind<&R::Reserved3C>(field::Bytes("Reserved3C", 0x03C, 20)),
        Bind<&R::SyntaxHighlight>(field::U8("SyntaxHighlight", 0x050)),
        Bind<&R::AutoSaveOn>(field::U8("AutoSaveOn", 0x051)),
        Bind<&R::Padding52>(field::Bytes("Padding52", 0x052, 2)),
        Bind<&R::AutoSaveMinutes>(field::U32("AutoSaveMinutes", 0x054)),
        Bind<&R::WorkingFolder>(field::Utf16("WorkingFolder", 0x058, 512)),
        Bind<&R::LastFile1>(field::Utf16("LastFile1", 0x458, 512)),
        Bind<&R::Reserved858>(field::Utf16("Reserved858", 0x858, 512)),
        Bind<&R::LinkIsEthernet>(field::U8("LinkIsEthernet", 0xC58)),
        Bind<&R::IpAddress>(field::Text("IpAddress", 0xC59, 23)),
        Bind<&R::TcpPort>(field::U32("TcpPort", 0xC70)),
    });
    return codec;
}

// Makes only the direct child. A missing parent makes the call fail without notice, so callers run
// mkpath on the parent first.
void MakeFolder(const QString& parent, const QString& name)
{
    QDir dir(parent);
    if (!dir.exists(name))
        dir.mkdir(name); // one level; a failure is ignored
}

} // namespace

const RecordLayout& SettingsLayout() { return Codec().Layout(); }

std::array<uint8_t, kSettingsFileSize> SettingsToBytes(const SettingsRecord& record)
{
    std::array<uint8_t, kSettingsFileSize> bytes{};
    Codec().Pack(record, bytes.data());
    return bytes;
}

SettingsRecord SettingsFromBytes(const std::array<uint8_t, kSettingsFileSize>& bytes)
{
    SettingsRecord record;
    Codec().Unpack(bytes.data(), record);
    return record;
}

// Stops at the first NUL, or after 512 units when the field has none, so a completely full field
// never reads past the array. For example, "C:\x" followed by a NUL gives n = 4.
QString PathFieldText(const std::array<char16_t, 512>& field)
{
    qsizetype n = 0;
    while (n < qsizetype(field.size()) && field[n] != 0)
        ++n;
    return QString(reinterpret_cast<const QChar*>(field.data()), n);
}

// The whole field is zeroed first, so no units of a longer earlier text remain. At most 511 units
// are copied, so the last unit always stays a NUL. A 600-unit text keeps its first 511.
void SetPathField(std::array<char16_t, 512>& field, const QString& text)
{
    field.fill(0);
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(field.size()) - 1);
    for (qsizetype i = 0; i < n; ++i)
        field[i] = text[i].unicode();
}

QString IpAddressText(const SettingsRecord& record)
{
    const auto& f = record.IpAddress;
    // strnlen is bounded by the 23-byte field, so an address that fills the field without a NUL
    // still ends inside it.
    return QString::fromLatin1(f.data(), qsizetype(strnlen(f.data(), f.size())));
}

void SetIpAddress(SettingsRecord& record, const QString& text)
{
    record.IpAddress.fill(0);
    // Cut to 22 bytes so that the zero fill leaves the last byte as the terminator.
    const QByteArray bytes = text.toLatin1().left(int(record.IpAddress.size()) - 1);
    std::memcpy(record.IpAddress.data(), bytes.constData(), size_t(bytes.size()));
}

QString SettingsFolder() { return JoinPath(LocalAppDataDir(), QStringLiteral("ZUNA")); }

QString SettingsFilePath() { return JoinPath(SettingsFolder(), QStringLiteral("MORVAN_KXR.CFG")); }

QString DefaultWorkingFolder()
{
    return JoinPath(JoinPath(DocumentsDir(), QStringLiteral("ZUNA")), QStringLiteral("Morvan KXR"));
}

// Replaces the whole global record with the member defaults, then sets the address and the working
// folder. The folder chain Documents, then ZUNA, then "Morvan KXR" is created one level at a time,
// and any failure is ignored.
void DefaultSettings()
{
    Settings = SettingsRecord{};
    SetIpAddress(Settings, QString::fromLatin1(kDefaultIpAddress));
    SetPathField(Settings.WorkingFolder, DefaultWorkingFolder());
    // On Windows the known folders always exist; here the Documents folder may not.
    QDir().mkpath(DocumentsDir());
    const QString zuna = JoinPath(DocumentsDir(), QStringLiteral("ZUNA"));
    MakeFolder(DocumentsDir(), QStringLiteral("ZUNA"));
    MakeFolder(zuna, QStringLiteral("Morvan KXR"));
}

// An unreadable file, or one that reads short, gives defaults for this run only, and nothing is
// written. A missing file, or one of any other size, gives defaults that are written back, so a
// file of the wrong size is replaced.
void ReadSettingsFile()
{
    const QString path = SettingsFilePath();
    const QFileInfo info(path);
    if (info.exists() && info.size() == kSettingsFileSize) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            DefaultSettings(); // this run only; the file stays as it is
            return;
        }
        std::array<uint8_t, kSettingsFileSize> bytes{};
        // The size was checked beforehand, but a read returning fewer than 3188 bytes still falls
        // back to the defaults.
        if (file.read(reinterpret_cast<char*>(bytes.data()), kSettingsFileSize) != kSettingsFileSize) {
            DefaultSettings();
            return;
        }
        TakeSettingsBytes(bytes);
        return;
    }
    DefaultSettings();
    static_cast<void>(SaveSettings()); // at start a file that cannot be written is left as it is
}

void TakeSettingsBytes(const std::array<uint8_t, kSettingsFileSize>& bytes)
{
    Settings = SettingsFromBytes(bytes);
    // The return value of setCurrent is not checked, so a working folder that does not exist
    // leaves the current directory as it was.
    QDir::setCurrent(PathFieldText(Settings.WorkingFolder));
}

bool SaveSettings(QString* error)
{
    // The two levels are needed because MakeFolder creates only one. The bytes are packed from the
    // global record as it stands at the moment of the call.
    QDir().mkpath(LocalAppDataDir()); // may be missing on a fresh Linux account
    MakeFolder(LocalAppDataDir(), QStringLiteral("ZUNA"));
    const auto bytes = SettingsToBytes(Settings);
    return WriteFileAtomically(SettingsFilePath(),
                               QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), error);
}

bool SaveSettingsOrTell()
{
    QString error;
    if (SaveSettings(&error))
        return true;
    // The error text comes from the failed atomic write and is shown together with the full path
    // of the file.
    ShowMessage(FileNotSavedText(SettingsFilePath(), error), kCaptionMessage, MsgIcon::Error);
    return false;
}
