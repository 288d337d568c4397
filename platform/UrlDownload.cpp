/*
 * Fetches a URL with a private QNetworkAccessManager and writes each chunk that arrives into a
 * FileReplacement opened for the path. A local event loop spins until the reply finishes. Success
 * needs no network error, a 2xx status for http and https, and every write to have worked; only
 * then is Commit called.
 */
#include "platform/NetImplementation.h"

#include "platform/FileReplace.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {

bool DownloadUrlToFile(const QUrl& url, const QString& path, int timeoutMs,
                       const std::function<void(qint64, qint64)>& progress, QString* error)
{
    FileReplacement file(QFile::encodeName(path).toStdString());
    if (!file.Error().empty()) {
        if (error)
            *error = QString::fromStdString(file.Error());
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // This policy refuses a redirect from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray chunk = reply->readAll();
        if (!file.Write(std::string_view(chunk.constData(), size_t(chunk.size()))))
            writeFailed = true;
    });
    if (progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress,
                         [&](qint64 received, qint64 total) { progress(received, total < 0 ? 0 : total); });
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // A reply that finished before the connection was made would never quit the loop. Excluding
    // user input keeps commands from starting mid-download.
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);

    // Bytes still buffered when finished fired are written here.
    const QByteArray rest = reply->readAll();
    if (!file.Write(std::string_view(rest.constData(), size_t(rest.size()))))
        writeFailed = true;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Other schemes carry no HTTP status, so only the reply's error decides for them.
    const bool httpOk = url.scheme().startsWith(QLatin1String("http")) ? status >= 200 && status < 300 : true;
    const bool ok = reply->error() == QNetworkReply::NoError && httpOk && !writeFailed;
    // A network error is reported first, then a write error, then the status, e.g. "HTTP status
    // 404".
    if (error && !ok)
        *error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                 : writeFailed                            ? QString::fromStdString(file.Error())
                                                          : QStringLiteral("HTTP status %1").arg(status);
    reply->deleteLater();
    if (!ok)
        return false; // the temporary file goes with file
    if (file.Commit(false)) // the program syncs the folder and tells when that fails
        return true;
    if (error)
        *error = QString::fromStdString(file.Error());
    return false;
}

} // namespace net
