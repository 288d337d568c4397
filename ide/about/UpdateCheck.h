#pragma once
#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>

// A version as dotted integer fields: major.minor.patch (missing fields are 0).
using VersionFields = std::array<int, 3>;

// Reads the version at the start of a text ("2.8.10" gives 2, 8, 10); nothing when
// the text does not begin with a number.
std::optional<VersionFields> ParseVersionText(const QString& text);
// True when the published version is newer than ours.
bool IsNewerVersion(const QString& published, const QString& own);

// "<local app data>/ZUNA/update.ver": where the version text is fetched to.
QString UpdateVersionFilePath();
// The version text and the setup program under the update location.
QUrl VersionTextUrl();
QUrl SetupProgramUrl();
// The setup program's detached signature, beside it.
QUrl SetupSignatureUrl();
inline constexpr char kSetupFileName[] = "MORVAN_KXR_Setup.exe";

// Fetches the version text to the local file, reads its first line (at most 39
// characters) and deletes the file. False when the transfer or the read fails.
bool FetchLatestVersionLine(QString& line, int timeoutMs);

// The silent check made at start: true when a newer version is published.
bool IsUpdateAvailable();

// Fetches the setup program to the path, and its signature beside it in memory,
// and checks the signature with the update key. A file that fails the check is
// deleted. download: false when the transfer failed; verified: the check passed.
struct SetupFetch {
    bool downloaded = false;
    bool verified = false;
    QString reason;
};
SetupFetch FetchAndVerifySetup(const QString& path, const std::function<void(qint64, qint64)>& progress);
// Checks a setup program already on disk (its signature is fetched again).
SetupFetch VerifyDownloadedSetup(const QString& path);

// True when this system can start the file as a program (a native executable or
// a script with an interpreter line).
bool CanStartHere(const QString& path);
