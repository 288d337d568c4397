#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

// Downloads and signature checks live in a module of their own,
// libmorvan_net.so beside the program, loaded the first time one of them
// runs: the program starts without loading Qt Network with its Kerberos and
// proxy libraries, nor libcrypto. DownloadUrlToFile and
// VerifyDetachedSignature (UrlDownload.h, CodeSignature.h) go through it.

// What the module hands the program: its entry points, and the size and
// version of this table, which must be the program's own.
struct NetEntries {
    uint32_t size;
    uint32_t version;
    bool (*download)(const QUrl& url, const QString& path, int timeoutMs,
                     const std::function<void(qint64 received, qint64 total)>& progress, QString* error);
    bool (*verify)(const QByteArray& content, const QByteArray& signature, const QString& publicKeyPem, QString* why);
};

inline constexpr uint32_t kNetEntriesVersion = 1;
inline constexpr char kNetModuleFile[] = "libmorvan_net.so";

// The module's one exported symbol.
extern "C" const NetEntries* MorvanNetEntries();
