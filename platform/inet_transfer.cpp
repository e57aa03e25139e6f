// The internet transfer control on QNetworkAccessManager, the time-limit timer on QTimer, and their makers.
#include "platform/inet_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// What Qt keeps of an answer before we read it: the bytes arrive in pieces of at most this many.
constexpr qint64 READ_BUFFER = 64 * 1024;
// The first HTTP status by which a server refuses a request (client and server errors).
constexpr int FIRST_REFUSAL = 400;
// The most redirects one transfer follows, as many as a browser does.
constexpr qsizetype LONGEST_REDIRECT_CHAIN = 20;
// The most bytes of a redirect's or a refusal's page read past: a few lines of HTML say where the answer is, and
// the page is no part of the answer, so the answer's own limit (a file's signed size, as small as nothing) is not
// its bound.
constexpr int64_t LONGEST_PASSED_PAGE = 64 * 1024;

int default_port(const QUrl& url) { return url.scheme() == QLatin1String("https") ? 443 : 80; }

class http_transfer final : public inet_transfer {
public:
    ~http_transfer() override { cancel(); }

    void set_request_timeout(int32_t seconds) override { timeout_ms_ = std::max(seconds, 0) * 1000; }
    void set_answer_limit(int64_t bytes) override { limit_ = std::max<int64_t>(bytes, 0); }
    bool answer_too_long() const override { return too_long_; }
    bool redirect_loop() const override { return redirect_loop_; }
    QUrl redirect_refused() const override { return redirect_refused_; }
    bool answer_compressed() const override { return compressed_; }
    int32_t refusal_status() const override { return refusal_status_; }
    bool still_executing() const override { return reply_ && !reply_->isFinished(); }

    void cancel() override {
        if (!reply_)
            return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        QObject::disconnect(reply, nullptr, &manager_, nullptr);
        reply->abort();
        reply->deleteLater();
        answer_.clear();
        read_at_ = 0;
    }

    bool execute(const QString& address, const QString& header_lines) override {
        cancel();
        answer_.clear();
        read_at_ = 0;
        too_long_ = false;
        redirect_loop_ = false;
        redirect_refused_ = QUrl();
        compressed_ = false;
        refusal_status_ = 0;
        passed_over_ = 0;
        const QUrl url(address);
        // Only web addresses: a file, data or resource address from the server must not read this computer.
        if (!url.isValid() || url.host().isEmpty() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            return false;
        visited_ = {url};
        headers_.clear();
        for (const QString& line : header_lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0)
                headers_.append({line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toLatin1()});
        }
        return send(url);
    }

    int64_t received() const override { return int64_t(answer_.size()); }

    QByteArray get_chunk(int32_t size) override {
        const qsizetype n = std::min<qsizetype>(std::max(size, 0), answer_.size() - read_at_);
        const QByteArray chunk = answer_.mid(read_at_, n);
        read_at_ += n;
        return chunk;
    }

private:
    // One GET of this transfer: the first address, then each redirect's.
    bool send(const QUrl& url) {
        QNetworkRequest request(url);
        for (const auto& [name, value] : headers_)
            request.setRawHeader(name, value);
        // Asked for by name, the encoding also keeps Qt from unpacking an answer itself, whose size no limit
        // here would see.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setTransferTimeout(timeout_ms_);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = manager_.get(request);
        if (!reply)
            return false;
        reply->setReadBufferSize(READ_BUFFER);
        reply_ = reply;
        QObject::connect(reply, &QNetworkReply::requestSent, &manager_, [this] { report(INET_CONNECTED); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &manager_, [this] {
            if (refused_by_server() || !redirect_target().isEmpty())
                return;
            const QByteArray encoding = reply_->rawHeader("Content-Encoding").trimmed();
            if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0) {
                compressed_ = true;
                stop(INET_ERROR);
                return;
            }
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limit_)
                cut_off();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &manager_, [this] {
            if (keep_arrived())
                report(INET_RECEIVING);
        });
        QObject::connect(reply, &QNetworkReply::finished, &manager_, [this] { finished(); });
        return true;
    }

    // Where the answer redirects to, resolved; empty for any answer but a redirect with its target.
    QUrl redirect_target() const {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        return status >= 300 && status < 400 && !target.isEmpty() ? reply_->url().resolved(target) : QUrl();
    }

    // Redirects are followed here, one request after the other: Qt's own following at times ended the answer with
    // no status at all when the server closed the connection after a redirect. A redirect stays with the server
    // asked (another host could send anything in its place); one back to an address of this transfer, or past any
    // chain a server needs, goes round for ever.
    bool follow_redirect() {
        const QUrl next = redirect_target();
        if (next.isEmpty())
            return false;
        if (!same_web_origin(visited_.front(), next)) {
            redirect_refused_ = next;
            stop(INET_ERROR);
            return true;
        }
        if (visited_.contains(next) || visited_.size() > LONGEST_REDIRECT_CHAIN) {
            redirect_loop_ = true;
            stop(INET_ERROR);
            return true;
        }
        visited_ << next;
        cancel();
        passed_over_ = 0;
        if (!send(next))
            report(INET_ERROR);
        return true;
    }

    // A server's refusal (404, 414, ...) is known by its headers: its error page is read past, never counted
    // or kept as the answer, and the transfer ends with INET_ERROR when the reply does (aborting it here would
    // make Qt report the refusal as a second error).
    bool refused_by_server() {
        if (refusal_status_ != 0)
            return true;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || status.toInt() < FIRST_REFUSAL)
            return false;
        refusal_status_ = status.toInt();
        return true;
    }

    // False when nothing was kept: the answer passed its limit and the transfer was cut off, or the server
    // refused the request (its page is dropped; one longer than the limit ends the transfer at once).
    bool keep_arrived() {
        if (!reply_)
            return false;
        // A refusal's or a redirect's page is no answer. One without end stops the transfer, as the refusal or
        // the redirect it is.
        if (refused_by_server() || !redirect_target().isEmpty()) {
            passed_over_ += reply_->skip(reply_->bytesAvailable());
            if (passed_over_ > LONGEST_PASSED_PAGE && !follow_redirect())
                stop(INET_ERROR);
            return false;
        }
        const QByteArray arrived = reply_->readAll();
        if (int64_t(answer_.size()) + arrived.size() > limit_) {
            cut_off();
            return false;
        }
        answer_.append(arrived);
        return true;
    }

    void cut_off() {
        too_long_ = true;
        stop(INET_ERROR);
    }

    // Ends the running request at once with `state`; its answer is forgotten.
    void stop(int16_t state) {
        cancel();
        report(state);
    }

    void finished() {
        if (reply_ && follow_redirect())
            return;
        if (!keep_arrived() && refusal_status_ == 0)
            return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        if (!reply)
            return;
        QObject::disconnect(reply, nullptr, &manager_, nullptr);
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool success = reply->error() == QNetworkReply::NoError && refusal_status_ == 0 && status.isValid() &&
                             status.toInt() >= 200 && status.toInt() < 300;
        if (!success)
            answer_.clear();
        report(success ? INET_COMPLETED : INET_ERROR);
    }

    void report(int16_t state) {
        if (state_changed)
            state_changed(state);
    }

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    QByteArray answer_;
    qsizetype read_at_ = 0;
    int32_t timeout_ms_ = 0;
    int64_t limit_ = 0;
    bool too_long_ = false;
    bool redirect_loop_ = false;
    QUrl redirect_refused_; ///< where a redirect that left the server asked led
    QList<QUrl> visited_; ///< the addresses of this transfer, its redirects' included
    QList<QPair<QByteArray, QByteArray>> headers_; ///< the header lines of every request of this transfer
    bool compressed_ = false;
    int32_t refusal_status_ = 0;
    int64_t passed_over_ = 0; ///< bytes of a refusal's or a redirect's page read past
};

class qt_timer final : public limit_timer {
public:
    qt_timer() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (fired)
                fired();
        });
    }
    void set_interval(int32_t ms) override { timer_.setInterval(std::max(ms, 0)); }
    void set_enabled(bool on) override {
        if (on)
            timer_.start();
        else
            timer_.stop();
    }
    bool enabled() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

inet_transfer_maker& transfer_maker() {
    static inet_transfer_maker maker;
    return maker;
}

limit_timer_maker& timer_maker() {
    static limit_timer_maker maker;
    return maker;
}

} // namespace

std::unique_ptr<inet_transfer> make_http_transfer() { return std::make_unique<http_transfer>(); }

bool same_web_origin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(default_port(a)) == b.port(default_port(b));
}

std::unique_ptr<limit_timer> make_qt_timer() { return std::make_unique<qt_timer>(); }

void set_inet_transfer_maker(inet_transfer_maker maker) { transfer_maker() = std::move(maker); }

void set_limit_timer_maker(limit_timer_maker maker) { timer_maker() = std::move(maker); }

std::unique_ptr<inet_transfer> make_inet_transfer() {
    return transfer_maker() ? transfer_maker()() : make_http_transfer();
}

std::unique_ptr<limit_timer> make_limit_timer() { return timer_maker() ? timer_maker()() : make_qt_timer(); }
