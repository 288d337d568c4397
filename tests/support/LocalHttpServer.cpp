/*
 * A loopback HTTP server for tests: the constructor listens on a free port and hooks Serve, which
 * answers each connection once its request headers have arrived. The reply comes from m_files by
 * the path in the request line, and every reply is followed by closing the connection.
 */
#include "tests/support/LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, which BaseUrl reads back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::Serve);
}

QString LocalHttpServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

void LocalHttpServer::Serve()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Peeking leaves partial headers buffered, so a later readyRead sees them whole.
            const QByteArray request = socket->peek(8192);
            if (!request.contains("\r\n\r\n"))
                return;
            socket->readAll();
            ++m_requests;
            const QList<QByteArray> words = request.split(' ');
            // "GET /a.txt HTTP/1.0" gives "/a.txt"; the method itself is never checked.
            const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
            QByteArray reply;
            if (m_files.contains(path)) {
                const QByteArray& body = m_files[path];
                reply = "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
            } else {
                reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }
}
