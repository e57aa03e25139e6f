// The update tests' loopback HTTP server.
#include "update_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

update_server::update_server() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

QString update_server::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void update_server::serve(const QString& path, const QByteArray& body, int status) {
    answers_[path] = {status, body};
}

void update_server::stay_silent(const QString& path) { silent_.insert(path); }

void update_server::drip(const QString& path, const QByteArray& body, int interval_ms) {
    drips_[path] = {interval_ms, body};
}

QStringList update_server::paths() const {
    QStringList list;
    for (const request& r : requests)
        list << r.path;
    return list;
}

void update_server::answer(QTcpSocket* socket) {
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray target = first.value(1);
    request r;
    const qsizetype mark = target.indexOf('?');
    r.path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
    r.query = mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    requests << r;
    if (on_request)
        on_request(r);
    if (silent_.contains(r.path))
        return;
    if (const auto drip = drips_.constFind(r.path); drip != drips_.constEnd()) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(drip->second.size()) + "\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        const QByteArray body = drip->second;
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(drip->first);
        return;
    }
    const auto found = answers_.constFind(r.path);
    const int status = found == answers_.constEnd() ? 404 : found->first;
    const QByteArray body = found == answers_.constEnd() ? QByteArray("not here") : found->second;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Failed") + "\r\n";
    reply += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\nConnection: close\r\n\r\n";
    socket->write(reply + body);
    socket->disconnectFromHost();
}
