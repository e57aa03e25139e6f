// A small HTTP server on loopback for the update's tests: fixed answers by path (404 for any other), paths
// that never answer, a request line longer than a web server takes answered 414, and every request it saw
// with its query and headers.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>

#include <functional>

class update_server : public QObject {
public:
    // On 127.0.0.1, or on another loopback address for a second host.
    explicit update_server(const QString& host = QStringLiteral("127.0.0.1"));

    // "http://<host>:<port>" and the path.
    QString url(const QString& path) const;
    // The answer to a GET of `path` (without its query), in place of an endless answer or a redirect.
    void serve(const QString& path, const QByteArray& body, int status = 200);
    // The answer to `path` sent compressed, with its "Content-Encoding" header, whatever the request asked for.
    void serve_encoded(const QString& path, const QByteArray& body, const QByteArray& encoding);
    // Requests of `path` are read and never answered.
    void stay_silent(const QString& path);
    // `path` is answered with `body` one byte every `interval_ms`, as a server that holds a client would.
    void drip(const QString& path, const QByteArray& body, int interval_ms);
    // `path` is answered with a body that never ends, sent as fast as the client takes it: with no length
    // and the connection closed at its end, or in chunks.
    void endless(const QString& path, bool chunked);
    // `path` is answered with a redirect to `location`, with `page` as its body (as servers send a few lines of HTML).
    void redirect(const QString& path, const QString& location, const QByteArray& page = {});

    struct request {
        QString path;
        QString query; ///< as sent, still percent-encoded
        QHash<QByteArray, QByteArray> headers; ///< names in lower case
    };
    QList<request> requests;
    // Called with each request as it arrives, before it is answered.
    std::function<void(const request&)> on_request;
    // The paths asked for, in order.
    QStringList paths() const;

private:
    void answer(class QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, QPair<int, QByteArray>> answers_;
    QHash<QString, QByteArray> encodings_;
    QSet<QString> silent_;
    QHash<QString, QPair<int, QByteArray>> drips_;
    QHash<QString, bool> endless_;
    QHash<QString, QPair<QString, QByteArray>> redirects_;
};
