// The update run's tests: a session on the real transfer against the loopback server, its time limit on a
// clock the test moves by hand, a view that keeps what the screen would show, and signed lists made with a
// key of the test's own.
#pragma once

#include "online_fixture.h"
#include "update_server.h"

#include "core/settings.h"
#include "online/update_session.h"

#include <functional>
#include <memory>

// The time-limit timer on a clock that moves only when the test says so.
class manual_timer : public limit_timer {
public:
    void set_interval(int32_t ms) override { interval = ms; }
    void set_enabled(bool on) override {
        on_ = on;
        elapsed = 0;
    }
    bool enabled() const override { return on_; }
    // The clock moves on by `ms`; the timer fires each time a whole interval has passed while it is on.
    void advance(int32_t ms);

    int32_t interval = 0;
    int32_t elapsed = 0;

private:
    bool on_ = false;
};

// What the screen would show.
struct recording_view : update_view {
    void ShowProgress(double percent, const QString& text, bool use_colour, game_colour colour) override;
    void ShowFileProgress(double percent, const QString& text, bool hide) override;
    void show_offer(const std::vector<offer_line>& lines) override { offer = lines; }
    void show_changelog(const QString& text, bool show) override {
        changelog = text;
        changelog_shown = changelog_shown || show;
    }
    void enable_end_button(bool enabled) override { end_enabled = enabled; }
    void end_button_as_ok(bool focus) override {
        end_ok = true;
        end_enabled = end_enabled || focus;
    }
    void show_failure(const QString& title, const QString& text) override { failures << title + QStringLiteral(": ") + text; }
    void show_notice(const QString& text) override { notices << text; }
    void show_refusal(const QString& text) override {
        ShowProgress(100, text, true, STATUS_FAILED);
        ShowFileProgress(100, QString(), true);
    }
    void unload() override { ++unloads; }

    double upper_percent = 0;
    game_colour upper_colour = COLOUR_BLACK;
    QString status;       ///< the upper status line
    QStringList statuses; ///< every text the upper line took, in order
    double lower_percent = 0;
    QString lower_text;
    QStringList lower_texts; ///< every text of the lower bar, in order
    bool lower_hidden = true;
    std::vector<offer_line> offer;
    QString changelog;
    bool changelog_shown = false;
    bool end_enabled = true;
    bool end_ok = false;
    QStringList failures;
    QStringList notices;
    int unloads = 0;
    std::function<void()> on_file_progress; ///< called at each chunk a download writes
};

// An update text by its key, as the run shows it.
QString oc_text(const char* key);

inline const QString LIST_DATE = QStringLiteral("2026-12-01");

class update_test : public online_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A setting of the update's own group.
    static void store(const QString& name, const QString& value) {
        save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), name, value);
    }
    // A fresh session (a fresh screen instance) for the same view, server and settings.
    void new_session();
    void register_game(int32_t major = 2, int32_t minor = 1, int32_t revision = 2, bool recover = false);

    // The signed list of these lines for a package and version (its header dated LIST_DATE and naming the
    // game; data block as the reader cuts it), by the test's key or another one. An empty `application`
    // leaves the header's program line out.
    QString signed_list(const QString& package, const QString& version, const QString& lines,
                        const test_key* by = nullptr, const QString& date = LIST_DATE,
                        const QString& application = QStringLiteral("Twk QZT"));
    // A format 4 line for a file of these bytes; a packed one names the archive it is sent as.
    static QString line4(const QByteArray& content, int32_t kind, int32_t number, const QString& target,
                         const QString& address, int32_t transferred = 0, const QByteArray& archive = {});
    // A package element with its inner elements, and a manifest of applications of packages.
    static QString package(const QString& name, const QString& version, const QString& inner,
                           const QString& display = QString());
    static QString manifest(const QString& packages, const QString& application = QStringLiteral("Twk QZT"));
    // `inner` of a package with one file list of format 4 at `list_path` on the server.
    QString with_list(const QString& list_path, const QString& inner = QString(), const QString& version = QStringLiteral("4"));

    void serve_manifest(const QString& text) { server.serve(QStringLiteral("/onlineupdate.php"), text.toLatin1()); }
    void serve_file(const QString& path, const QByteArray& bytes) { server.serve(path, bytes); }

    // Runs the event loop until `done` holds or `ms` pass; false when it never held.
    bool run_until(const std::function<bool()>& done, int ms = 15000);
    // The check from the activation to its end: the offer, "noupdates", "connfail" or a refusal.
    bool run_check();
    // Ticks every line of the offer and proceeds; runs until the run has completed, failed or ended.
    bool install_all();
    bool run_ended() const;

    QString setting(const QString& name) const;

    update_server server;
    test_key key;
    recording_view view;
    manual_timer* timer = nullptr; ///< owned by the session
    std::unique_ptr<update_session> session;
    int ended = 0;                 ///< times the program was ended
};
