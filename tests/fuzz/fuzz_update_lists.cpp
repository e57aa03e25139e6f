// Fuzz target: damaged texts read as the update's file lists (formats 4 and 5) and as its manifest. A list
// that is not refused names only targets inside the program folder, each once, files of kinds the update
// installs, and downloads inside its download folder; every offered package belongs to a registered program and meets its requirements.
#include "core/codec.h"
#include "core/globals.h"
#include "core/settings.h"
#include "online/file_list_reader.h"
#include "online/update_paths.h"
#include "online/update_session.h"

#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Aborts instead of using assert, so a broken property ends the run as a crash the fuzzer can
// record with its input, even in builds that define NDEBUG.
void require(bool holds) {
    if (!holds)
        std::abort();
}

// Serves as the list's program folder, the folder of both registered programs and g_app_path
// alike. The path checks below measure against the same prefix, so these have to stay equal.
const QString PROGRAM = QStringLiteral("/game/");

// Nothing is shown, nothing is sent: only the reading is exercised.
struct silent_view : update_view {
    void ShowProgress(double, const QString&, bool, game_colour) override {}
    void ShowFileProgress(double, const QString&, bool) override {}
    void show_offer(const std::vector<offer_line>&) override {}
    void show_changelog(const QString&, bool) override {}
    void enable_end_button(bool) override {}
    void end_button_as_ok(bool) override {}
    void show_failure(const QString&, const QString&) override {}
    void show_notice(const QString&) override {}
    void show_refusal(const QString&) override {}
    void unload() override {}
};

// Reports that no request was started, none is running and no byte arrived, so a session that
// tries to fetch something gets nothing and has nothing to wait for.
struct no_transfer : inet_transfer {
    void set_request_timeout(int32_t) override {}
    void set_answer_limit(int64_t) override {}
    bool answer_too_long() const override { return false; }
    bool redirect_loop() const override { return false; }
    QUrl redirect_refused() const override { return {}; }
    bool answer_compressed() const override { return false; }
    int32_t refusal_status() const override { return 0; }
    bool still_executing() const override { return false; }
    void cancel() override {}
    bool execute(const QString&, const QString&) override { return false; }
    int64_t received() const override { return 0; }
    QByteArray get_chunk(int32_t) override { return {}; }
};

// Stays disabled even after set_enabled(true), so no time limit can influence a run.
struct no_timer : limit_timer {
    void set_interval(int32_t) override {}
    void set_enabled(bool) override {}
    bool enabled() const override { return false; }
};

void read_as_list(const QString& text, int32_t format) {
    list_refusal refused = list_refusal::none;
    const std::vector<UpdateFileRecord> files =
        read_file_list(text, {1, PROGRAM, QStringLiteral("base"), QStringLiteral("http://h/l/list.txt"), format, QString()}, refused);
    // A refused list is a valid outcome for damaged text; its records are not examined, so the
    // properties below bind accepted lists only.
    if (refused != list_refusal::none)
        return;
    QSet<QString> targets;
    for (const UpdateFileRecord& f : files) {
        require(f.ProgramIndex == QLatin1String("1"));
        require(f.Kind == KIND_MOVE || f.Kind == KIND_AT_ONCE || f.Kind == KIND_LATE_MOVE ||
                f.Kind == KIND_LATE_MOVE_START || f.Kind == KIND_START);
        // "download/" has 9 characters, so mid(9) is the bare file name: "download/a.zip" leaves
        // "a.zip" and passes, while "download/x/a.zip" leaves "x/a.zip" and aborts.
        const std::optional<QString> download = confined_relative_path(PROGRAM, f.DownloadPath);
        require(download && download->startsWith(QLatin1String("download/")) && !download->mid(9).contains(QLatin1Char('/')));
        // A record may come without a target. It is skipped before the uniqueness check, since
        // several such records would otherwise collide on the empty path.
        if (f.TargetPath.isEmpty())
            continue;
        const std::optional<QString> target = confined_relative_path(PROGRAM, f.TargetPath);
        require(target && !target->isEmpty());
        // Each target once: the update installs one file per place.
        require(!targets.contains(target->toLower()));
        // Lower case makes "Data/A.dll" and "data/a.dll" the same place. The insert has to follow
        // the lookup, or each target would be found as its own duplicate.
        targets.insert(target->toLower());
    }
}

void read_as_manifest(const QString& text) {
    static silent_view view;
    // One session serves all inputs of the process. The view is declared first because statics are
    // destroyed in reverse order, which keeps it alive for as long as the session that uses it.
    static update_session session(view, std::make_unique<no_transfer>(), std::make_unique<no_timer>());
    // The static initializer runs once, so the two programs are registered a single time and not
    // again per input; the indices 1 and 2 checked below rest on that.
    static const bool registered = [] {
        session.AddUpdateInformation(QStringLiteral("Twk QZT"), PROGRAM, 2, 1, 2, false);
        session.AddUpdateInformation(QStringLiteral("a"), PROGRAM, 1, 0, 0, true);
        return true;
    }();
    (void)registered;
    session.ParseUpdateInfo(text);
    for (const UpdatePackageRecord& p : session.packages) {
        require(p.ProgramIndex == 1 || p.ProgramIndex == 2);
        require(session.RequirementsMet(p.ProgramIndex, p.PackageXml));
        require(p.ListInstance == 0 && p.ListSource.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir settings_folder;
    // Runs on the first input only, before any reader is called; the folder is static too, so the
    // settings path stays valid for later inputs.
    static const bool settings_set = [] {
        set_settings_file(settings_folder.filePath(QStringLiteral("settings.ini")));
        g_app_path = PROGRAM;
        return true;
    }();
    (void)settings_set;

    const QString text = decode_1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    read_as_list(text, LIST_FORMAT_4);
    read_as_list(text, LIST_FORMAT_5);
    read_as_manifest(text);
    return 0;
}
