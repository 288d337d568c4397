#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTcpServer>

// A small HTTP/1.0 server on 127.0.0.1 for tests: GET of a path it holds gives
// 200 with the bytes, anything else 404. It runs on the test's event loop.
class LocalHttpServer : public QTcpServer {
public:
    LocalHttpServer();
    void Put(const QString& path, const QByteArray& body) { m_files[path] = body; }
    void Remove(const QString& path) { m_files.remove(path); }
    QString BaseUrl() const;
    int Requests() const { return m_requests; }

private:
    void Serve();
    QMap<QString, QByteArray> m_files;
    int m_requests = 0;
};
