// A small HTTP server on the loopback interface for tests: answers each GET
// from a table of paths and records what was asked.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        // Without it the body simply runs until the connection closes.
        bool announceLength = true;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    quint16 port() const;
    // Paths without a reply get a "404 Not Found" page.
    void setReply(const QString &path, const Reply &reply);
    void setReply(const QString &path, const QByteArray &body) { setReply(path, Reply{200, body, true}); }

    // The paths of the requests so far, in order.
    QStringList requests;

private:
    void answer(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QString, Reply> m_replies;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

Q_DECLARE_METATYPE(LoopbackHttpServer::Reply)
