// The update tests' loopback HTTP server.
#include "update_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// Answers HTTP requests on a loopback port from tables that tests fill by path. Each accepted
// socket hands its bytes to answer(), which gathers the request head over as many reads as it
// takes, logs the request, calls on_request and then tries the tables in a fixed order: silent,
// redirect, endless, drip and last the plain answers. What is known of a half-read request sits in
// dynamic properties on its own socket, so connections don't mix. Everything runs from Qt signals,
// so nothing is answered unless an event loop is running.
update_server::update_server(const QString& host) {
    server_.listen(QHostAddress(host), 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

QString update_server::url(const QString& path) const {
    return QStringLiteral("http://%1:%2%3").arg(server_.serverAddress().toString()).arg(server_.serverPort()).arg(path);
}

// An encoding, endless answer or redirect set earlier for the path is dropped, as it would alter
// or win over this answer. Silent and drip entries stay, and answer() looks at both before it gets
// to answers_.
void update_server::serve(const QString& path, const QByteArray& body, int status) {
    encodings_.remove(path);
    answers_[path] = {status, body};
    endless_.remove(path);
    redirects_.remove(path);
}

// The encoding is set after serve(), which removes the path's old one. The body goes out as given,
// so the caller passes bytes already compressed.
void update_server::serve_encoded(const QString& path, const QByteArray& body, const QByteArray& encoding) {
    serve(path, body);
    encodings_[path] = encoding;
}

void update_server::stay_silent(const QString& path) { silent_.insert(path); }

void update_server::drip(const QString& path, const QByteArray& body, int interval_ms) {
    drips_[path] = {interval_ms, body};
}

void update_server::endless(const QString& path, bool chunked) { endless_[path] = chunked; }

void update_server::redirect(const QString& path, const QString& location, const QByteArray& page) {
    redirects_[path] = {location, page};
}

QStringList update_server::paths() const {
    QStringList list;
    for (const request& r : requests)
        list << r.path;
    return list;
}

namespace {

// The longest request line taken, as a common web server's header buffer holds it.
constexpr qsizetype LONGEST_REQUEST_LINE = 8 * 1024;

QByteArray reason_phrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 414:
        return "URI Too Long";
    default:
        return "Failed";
    }
}

} // namespace

void update_server::answer(QTcpSocket* socket) {
    // Bytes that arrive after the reply was chosen are read and dropped, so a request is logged
    // and answered once per connection.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    // A request line longer than a web server takes is answered 414 once the whole request is in (a server
    // reads on before it closes, so the client gets the answer); only the end of what came is kept meanwhile.
    if (socket->property("too_long").toBool() || (head.indexOf('\n') < 0 && head.size() > LONGEST_REQUEST_LINE)) {
        // The flag has to be kept, since the few bytes held from here on would no longer exceed
        // the limit at the next read.
        socket->setProperty("too_long", true);
        if (!head.contains("\r\n\r\n")) {
            // Three bytes are enough to find a blank line split between two reads: at most
            // "\r\n\r" of its four characters can have come before.
            socket->setProperty("head", head.right(3));
            return;
        }
        socket->setProperty("answered", true);
        requests << request{QStringLiteral("<too long>"), QString(), {}};
        socket->write("HTTP/1.1 414 URI Too Long\r\nContent-Type: text/html\r\nContent-Length: 14\r\n"
                      "Connection: close\r\n\r\nURI Too Long\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("head", head);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    socket->setProperty("answered", true);
    // Splitting at "\n" leaves a "\r" at the end of each line but the last; the trimming below
    // removes it.
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray target = first.value(1);
    request r;
    // "/list?v=5" gives path "/list" and query "v=5"; without a "?" the query is empty.
    const qsizetype mark = target.indexOf('?');
    r.path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
    r.query = mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Logged before any table is read, so silent paths show up in paths() too, and on_request can
    // still change the answer to this very request.
    requests << r;
    if (on_request)
        on_request(r);
    if (silent_.contains(r.path))
        return;
    if (const auto to = redirects_.constFind(r.path); to != redirects_.constEnd()) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + to->first.toLatin1() + "\r\nContent-Type: text/html\r\nContent-Length: " +
                      QByteArray::number(to->second.size()) + "\r\nConnection: close\r\n\r\n" + to->second);
        socket->disconnectFromHost();
        return;
    }
    if (const auto endless = endless_.constFind(r.path); endless != endless_.constEnd()) {
        const bool chunked = *endless;
        socket->write(chunked ? "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                              : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        // A new piece whenever the last one is nearly out: as fast as the client reads, never more.
        const QByteArray block(64 * 1024, 'e');
        // A chunk begins with its size in hex: 65536 bytes are announced as "10000". The closing
        // chunk of size 0 is never sent.
        const QByteArray piece = chunked ? QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n" : block;
        auto refill = [socket, piece] {
            // Tops the socket's buffer up to about four pieces, which bounds the memory held for a
            // slow client, and stops once the client has gone.
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * piece.size())
                socket->write(piece);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
        return;
    }
    if (const auto drip = drips_.constFind(r.path); drip != drips_.constEnd()) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      QByteArray::number(drip->second.size()) + "\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        const QByteArray body = drip->second;
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
            // The check comes before the write, so the connection closes one tick after the last
            // byte: 3 bytes at 10 ms go out at 10, 20 and 30 ms, and the close follows at 40.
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
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason_phrase(status) + "\r\n";
    if (encodings_.contains(r.path))
        reply += "Content-Encoding: " + encodings_.value(r.path) + "\r\n";
    reply += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
             "\r\nConnection: close\r\n\r\n";
    socket->write(reply + body);
    socket->disconnectFromHost();
}
