#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// Downloads a URL to a file, waiting for it while the message loop keeps
// running. True only for a complete, successful transfer; the file then holds
// exactly what came. On failure no file is left at the path.
// progress(received, total) reports each step (total 0 when unknown).
bool DownloadUrlToFile(const QUrl& url, const QString& path, int timeoutMs,
                       const std::function<void(qint64 received, qint64 total)>& progress = {},
                       QString* error = nullptr);
