// The update run's test fixture: session, clock, view, server, signed lists.
#include "update_fixture.h"

#include "core/settings.h"
#include "online/signed_block.h"
#include "platform/util.h"
#include "screenkit/desktop.h"
#include "tools/updsign/block_signing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

// Time left over is carried on: with an interval of 5000, advance(12000) fires twice and leaves
// 2000. The interval is subtracted before the call because the callback may switch the timer,
// which sets elapsed to 0, and the loop then looks at the new state. An interval of 0 never fires.
void manual_timer::advance(int32_t ms) {
    elapsed += ms;
    while (on_ && interval > 0 && elapsed >= interval) {
        elapsed -= interval;
        if (fired)
            fired();
    }
}

// An empty text moves the bar but leaves the status as it was, so the waits on view.status still
// see the last words shown.
void recording_view::ShowProgress(double percent, const QString& text, bool use_colour, game_colour colour) {
    upper_percent = std::clamp(percent, 0.0, 100.0);
    upper_colour = use_colour ? colour : game_rgb(0, 0, 128);
    if (!text.isEmpty()) {
        status = text;
        statuses << text;
    }
}

void recording_view::ShowFileProgress(double percent, const QString& text, bool hide) {
    lower_percent = std::clamp(percent, 0.0, 100.0);
    lower_text = text;
    lower_texts << text;
    lower_hidden = hide;
    // Only byte counts such as "5 Bytes / 200 Bytes" hold this separator. The hook comes last, so
    // a test that aborts from it finds the view up to date.
    if (on_file_progress && text.contains(QStringLiteral(" / ")))
        on_file_progress();
}

QString oc_text(const char* key) { return clsOnlineConnection::GetOCText(QString::fromLatin1(key)); }

void update_test::SetUp() {
    online_test::SetUp();
    key = make_test_key();
    ASSERT_FALSE(key.private_pem.isEmpty());
    // The session checks lists against this public half, while signed_list signs with the private
    // one. Both settings are stored before the first session is made.
    save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), SIGNATURE_KEY_SETTING, key.public_text);
    save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), UPDATE_ADDRESS_SETTING,
                 server.url(QStringLiteral("/onlineupdate.php")));
    desktop().end_program = [this] { ++ended; };
    new_session();
}

void update_test::TearDown() {
    session.reset();
    online_test::TearDown();
}

// The old session goes first because it refers to the view and owns the clock. Assigning a new
// view also drops a test's on_file_progress. The server, the settings and the count of ends stay.
void update_test::new_session() {
    session.reset();
    view = recording_view{};
    auto clock = std::make_unique<manual_timer>();
    timer = clock.get();
    session = std::make_unique<update_session>(view, make_http_transfer(), std::move(clock));
}

void update_test::register_game(int32_t major, int32_t minor, int32_t revision, bool recover) {
    session->AddUpdateInformation(QStringLiteral("Twk QZT"), program, major, minor, revision, recover);
}

QString update_test::signed_list(const QString& package, const QString& version, const QString& lines,
                                 const test_key* by, const QString& date, const QString& application) {
    QString header = list_header_lines(application, package, version, date);
    if (application.isEmpty())
        header.remove(QStringLiteral("#application=\n"));
    // The signature is made over this very block, so every change to the header or the lines has
    // to happen before it.
    const QString data = data_block_of(header + lines);
    QString error;
    const QString signature = sign_bytes(signed_bytes(data), (by ? *by : key).private_pem, error);
    EXPECT_FALSE(signature.isEmpty()) << error.toStdString();
    return make_signed_block(data, signature);
}

// A packed file's third field joins size and archive digest, as in "10/" followed by the digest.
// Target and address are filled in by one call, so a percent sign in the target is not taken for a
// place of the address.
QString update_test::line4(const QByteArray& content, int32_t kind, int32_t number, const QString& target,
                           const QString& address, int32_t transferred, const QByteArray& archive) {
    return QStringLiteral("%1:%2:%3:%4:%5:%6:%7\n")
        .arg(digest_bytes(content))
        .arg(content.size())
        .arg(QString::number(transferred) + (archive.isEmpty() ? QString() : QLatin1Char('/') + digest_bytes(archive)))
        .arg(kind)
        .arg(number)
        .arg(target, address);
}

QString update_test::package(const QString& name, const QString& version, const QString& inner, const QString& display) {
    return QStringLiteral("<package name=\"%1\" display=\"%2\" version=\"%3\">%4</package>\n")
        .arg(name, display.isEmpty() ? name : display, version, inner);
}

QString update_test::manifest(const QString& packages, const QString& application) {
    return QStringLiteral("<?xml version=\"1.0\"?>\n<update>\n<application name=\"%1\">\n%2</application>\n</update>\n")
        .arg(application, packages);
}

QString update_test::with_list(const QString& list_path, const QString& inner, const QString& version) {
    return QStringLiteral("<filelist version=\"%1\" src=\"%2\" />").arg(version, server.url(list_path)) + inner;
}

// `done` is asked before the time, so a condition that already holds returns at once. With one
// that never holds, this simply lets events run for `ms` of real time.
bool update_test::run_until(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

// True means only that the check ended, perhaps in failure. The view keeps its last state, so a
// second check needs new_session first or this would return immediately.
bool update_test::run_check() {
    session->activate();
    return run_until([this] {
        return !view.offer.empty() || view.status == oc_text("noupdates") || view.upper_colour == STATUS_FAILED;
    });
}

bool update_test::install_all() {
    session->proceed(std::vector<bool>(session->packages.size(), true));
    return run_until([this] { return run_ended(); });
}

// A box, a failure colour or the end of the program counts as an end just as completion does, so
// callers check the outcome themselves.
bool update_test::run_ended() const {
    return ended > 0 || !view.failures.isEmpty() || view.status == oc_text("updatecompleted") ||
           view.upper_colour == STATUS_FAILED || view.status == oc_text("fail");
}

QString update_test::setting(const QString& name) const {
    return get_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), name, QStringLiteral("<none>"));
}
