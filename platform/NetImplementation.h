#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// The network module's own code, reached through its table (NetModule.h);
// the program calls DownloadUrlToFile and VerifyDetachedSignature of
// UrlDownload.h and CodeSignature.h, which load the module.
namespace net {
bool DownloadUrlToFile(const QUrl& url, const QString& path, int timeoutMs,
                       const std::function<void(qint64 received, qint64 total)>& progress, QString* error);
bool VerifyDetachedSignature(const QByteArray& content, const QByteArray& signature, const QString& publicKeyPem,
                             QString* why);
} // namespace net
