// The internet transfer control and its time-limit timer: one HTTP GET at a time on QNetworkAccessManager,
// the answer kept until it is read in chunks; tests put in a timer they drive by hand.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

// The states a transfer reports. The update acts on connected, receiving (the bytes so far), error and
// completed; every other state only says that the transfer is still alive.
constexpr int16_t INET_CONNECTED = 4;
constexpr int16_t INET_RECEIVING = 7;
constexpr int16_t INET_ERROR = 11;
constexpr int16_t INET_COMPLETED = 12;

class inet_transfer {
public:
    virtual ~inet_transfer() = default;

    // Seconds after which the client itself gives up on a request that shows no sign of life; 0 for none.
    virtual void set_request_timeout(int32_t seconds) = 0;
    // An answer longer than this many bytes is cut off as soon as it passes the limit: the transfer ends with
    // INET_ERROR and `answer_too_long` says why, so no server can fill the memory, whatever it sends.
    virtual void set_answer_limit(int64_t bytes) = 0;
    // The last transfer was cut off at its answer limit.
    virtual bool answer_too_long() const = 0;
    // The last transfer ended with INET_ERROR because its redirects led round in a loop: back to an address it had
    // asked, or on past 20 of them. No answer would ever come.
    virtual bool redirect_loop() const = 0;
    // Where the redirect led that ended the last transfer with INET_ERROR because it left the server asked (another
    // scheme, host or port); empty for every other transfer.
    virtual QUrl redirect_refused() const = 0;
    // Answers are taken exactly as sent: every request asks for them uncompressed ("Accept-Encoding:
    // identity"), and an answer sent compressed all the same ends the transfer at its headers with INET_ERROR;
    // this says why.
    virtual bool answer_compressed() const = 0;
    // The HTTP status of a last transfer the server refused (400 and above): it ended with INET_ERROR, and its
    // error page was never counted or taken as the answer; 0 for every other transfer.
    virtual int32_t refusal_status() const = 0;
    virtual bool still_executing() const = 0;
    // Stops the running request: its answer is forgotten and it reports nothing more.
    virtual void cancel() = 0;
    // Starts a GET of an http or https address with header lines ("Name: value", each ended by CR LF).
    // False, with nothing started, for any other address or when the request cannot be made. A redirect is
    // followed only to the same scheme, host and port; any other ends the transfer with INET_ERROR.
    virtual bool execute(const QString& address, const QString& header_lines) = 0;
    // The bytes of the answer arrived so far, while it arrives and once it is complete.
    virtual int64_t received() const = 0;
    // The next at most `size` bytes of the completed answer; empty at its end.
    virtual QByteArray get_chunk(int32_t size) = 0;

    // States arrive from the event loop, never inside execute or cancel. An answer other than success
    // (no connection, an HTTP error status, the client's own time-out) is INET_ERROR.
    std::function<void(int16_t state)> state_changed;
};

// The real client.
std::unique_ptr<inet_transfer> make_http_transfer();

// Two web addresses on the same server: scheme, host (letter case ignored) and port, the default port
// counting as given.
bool same_web_origin(const QUrl& a, const QUrl& b);

// A timer that fires from the event loop every interval while it is on.
class limit_timer {
public:
    virtual ~limit_timer() = default;
    virtual void set_interval(int32_t ms) = 0;
    // Switching it on starts the interval anew; switching it off stops it.
    virtual void set_enabled(bool on) = 0;
    virtual bool enabled() const = 0;

    std::function<void()> fired;
};

// A QTimer.
std::unique_ptr<limit_timer> make_qt_timer();

// Where new transfers and timers come from: the real ones unless a test installed its makers (an empty
// maker restores the real one).
using inet_transfer_maker = std::function<std::unique_ptr<inet_transfer>()>;
using limit_timer_maker = std::function<std::unique_ptr<limit_timer>()>;
void set_inet_transfer_maker(inet_transfer_maker maker);
void set_limit_timer_maker(limit_timer_maker maker);
std::unique_ptr<inet_transfer> make_inet_transfer();
std::unique_ptr<limit_timer> make_limit_timer();
