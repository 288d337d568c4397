/*
 * Locates, fetches and checks what the update feature needs. Every URL is built under the
 * UpdateLocation setting. The version text is fetched to a file in the settings folder and reduced
 * to its first line, and versions are compared as three integer fields. A setup program counts as
 * verified only after its detached signature, fetched to a temporary file, passes the check
 * against the configured public key; any other outcome deletes it.
 */
#include "ide/about/UpdateCheck.h"

#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "link/OwnVersion.h"
#include "platform/CodeSignature.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/UrlDownload.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

// The start-up check's limit. The signature fetch uses three times it (15 s), and the setup
// transfer gets 30 s.
constexpr int kCheckTimeoutMs = 5000;
constexpr int kSetupTimeoutMs = 30000;

// A slash is added only when missing, so a base of ".../dl" and one of ".../dl/" give the same
// URL.
QUrl UnderUpdateLocation(const QString& relative)
{
    QString base = ProgramSettings::UpdateLocation();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + relative);
}

// QTemporaryFile only supplies a unique path; it is closed so the download can write there, and it
// is removed when sig is destroyed at return. Empty bytes mean failure, and the transfer's own
// reason is then replaced by a generic one.
QByteArray FetchSignature(QString& reason)
{
    QTemporaryFile sig;
    if (!sig.open()) {
        reason = QStringLiteral("no room for the signature");
        return {};
    }
    const QString sigPath = sig.fileName();
    sig.close();
    QByteArray bytes;
    if (!DownloadUrlToFile(SetupSignatureUrl(), sigPath, kCheckTimeoutMs * 3, {}, &reason) ||
        !ReadFileBytes(sigPath, bytes)) {
        reason = QStringLiteral("the signature could not be fetched");
        return {};
    }
    return bytes;
}

} // namespace

// Blanks may come first, then up to three dot-separated digit groups; text after them is ignored.
// "3.4beta" gives 3,4,0; "1." gives 1,0,0 because a dot without digits does not match; "v2.1"
// gives nothing.
std::optional<VersionFields> ParseVersionText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    VersionFields v{};
    for (int i = 0; i < 3; ++i)
        v[i] = m.captured(i + 1).isEmpty() ? 0 : m.captured(i + 1).toInt();
    return v;
}

// An unreadable published version is never newer. An unreadable own version counts as 0.0.0, so
// any readable published version above that is newer. The comparison is std::array's lexicographic
// order.
bool IsNewerVersion(const QString& published, const QString& own)
{
    const auto latest = ParseVersionText(published);
    if (!latest)
        return false;
    const VersionFields mine = ParseVersionText(own).value_or(VersionFields{});
    return *latest > mine;
}

QString UpdateVersionFilePath() { return JoinPath(SettingsFolder(), QStringLiteral("update.ver")); }

QUrl VersionTextUrl() { return UnderUpdateLocation(QStringLiteral("images/documents/software/MorvanKXR.txt")); }

QUrl SetupProgramUrl()
{
    return UnderUpdateLocation(QStringLiteral("images/documents/software/") + QLatin1String(kSetupFileName));
}

QUrl SetupSignatureUrl()
{
    return UnderUpdateLocation(QStringLiteral("images/documents/software/") + QLatin1String(kSetupFileName) +
                               QStringLiteral(".sig"));
}

bool FetchLatestVersionLine(QString& line, int timeoutMs)
{
    const QString local = UpdateVersionFilePath();
    // The settings folder is created first so the download has somewhere to write.
    QDir().mkpath(SettingsFolder());
    if (!DownloadUrlToFile(VersionTextUrl(), local, timeoutMs))
        return false;
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        // The local copy is removed both after reading and when it cannot be opened.
        QFile::remove(local);
        return false;
    }
    // readLine(40) returns at most 39 bytes. The stripping below removes a trailing CRLF or LF, so
    // "2.9\r\n" becomes "2.9".
    QByteArray first = file.readLine(40);
    file.close();
    QFile::remove(local);
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);
    line = FromAnsi(first);
    return true;
}

// Reads the own version on every call. A failed fetch means "no update", so the start-up check
// stays silent when offline.
bool IsUpdateAvailable()
{
    ReadOwnVersion();
    QString line;
    if (!FetchLatestVersionLine(line, kCheckTimeoutMs))
        return false;
    return IsNewerVersion(line, OwnVersionMajor);
}

SetupFetch VerifyDownloadedSetup(const QString& path)
{
    SetupFetch result;
    // True because the file is already on disk when this runs.
    result.downloaded = true;
    QByteArray content;
    if (!ReadFileBytes(path, content)) {
        result.reason = QStringLiteral("the downloaded file cannot be read");
    } else if (ProgramSettings::UpdatePublicKey().trimmed().isEmpty()) {
        result.reason = QStringLiteral("no update key is set: ") +
                        ProgramSettings::NeededLine(QStringLiteral("Update/PublicKey"));
    } else {
        const QByteArray signature = FetchSignature(result.reason);
        // Both a non-empty signature and a passing check are required; FetchSignature has set the
        // reason when it returned nothing.
        result.verified = !signature.isEmpty() &&
                          VerifyDetachedSignature(content, signature, ProgramSettings::UpdatePublicKey(), &result.reason);
    }
    // Any path that leaves verified false deletes the file.
    if (!result.verified)
        QFile::remove(path);
    return result;
}

SetupFetch FetchAndVerifySetup(const QString& path, const std::function<void(qint64, qint64)>& progress)
{
    SetupFetch result;
    // A failed transfer returns downloaded false with the transfer's reason and deletes nothing
    // here.
    if (!DownloadUrlToFile(SetupProgramUrl(), path, kSetupTimeoutMs, progress, &result.reason))
        return result;
    return VerifyDownloadedSetup(path);
}

// Compares the first four bytes with the ELF magic or a "#!" line; a file that is unreadable or
// too short gives false.
bool CanStartHere(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray("\x7F" "ELF", 4) || head.startsWith("#!");
}
