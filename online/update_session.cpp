// An update run's registration, style, activation and abort, and its transfers: the request, the time
// limit, the transfer's states and the answer read in chunks as text or into a file.
#include "online/update_session.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "online/update_paths.h"
#include "online/update_xml.h"
#include "platform/event_loop.h"
#include "platform/file_writes.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QUrl>

#include <cerrno>
#include <unistd.h>

Q_LOGGING_CATEGORY(update_log, "twk.update")

namespace {

using oc = clsOnlineConnection;

const QString UPDATE_APP = QStringLiteral("Twk Update");
const QString UPDATE_SECTION = QStringLiteral("1");
constexpr int32_t DEFAULT_TIME_LIMIT_MS = 25000;
constexpr int32_t CHUNK = 1024;
constexpr int YIELDS_AFTER_CANCEL = 10;
constexpr int64_t ARCHIVE_HEADROOM = 64 * 1024;
constexpr int32_t HTTP_NOT_FOUND = 404;
constexpr qsizetype LONGEST_SHOWN_ADDRESS = 120;
constexpr qsizetype SHOWN_ADDRESS_END = 40;

bool ends_in_separator(const QString& path) {
    return path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'));
}

// The lower bar's share of a transfer; nothing to divide by shows an empty bar.
double share_of(int64_t part, int64_t whole) {
    return whole > 0 ? round_half_even(double(part) * 100.0 / double(whole)) : 0.0;
}

// An address as the player reads it: without its query, and one too long for the status line shortened in its middle.
QString shown_address(const QString& address) {
    const QString plain = QUrl(address).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    if (plain.size() <= LONGEST_SHOWN_ADDRESS)
        return plain;
    return plain.left(LONGEST_SHOWN_ADDRESS - SHOWN_ADDRESS_END - 3) + QStringLiteral("...") + plain.right(SHOWN_ADDRESS_END);
}

} // namespace

QString read_update_setting(const QString& name, const QString& fallback) {
    QString value = fallback;
    failure_record ignored;
    guarded(ignored, "setting", [&] { value = get_setting(UPDATE_APP, UPDATE_SECTION, name, fallback); });
    return value;
}

void write_update_setting(const QString& name, const QString& value) {
    failure_record ignored;
    guarded(ignored, "setting", [&] { save_setting(UPDATE_APP, UPDATE_SECTION, name, value); });
}

QStringList update_attributes(const QString& source, const char* element, const char* attribute) {
    QStringList values;
    clsOnlineUpdateXML::XML_Parse_Attr_Array(source, QString::fromLatin1(element), QString::fromLatin1(attribute),
                                             values);
    return values;
}

update_session::update_session(update_view& view, std::unique_ptr<inet_transfer> transfer,
                               std::unique_ptr<limit_timer> timer)
    : view_(view), transfer_(std::move(transfer)), timer_(std::move(timer)), deadline_timer_(make_limit_timer()),
      run_folder_(QStringLiteral("run-") + QString::number(QRandomGenerator::global()->generate64(), 16)) {
    // The events of the transfer and the timer run the steps; a step that fails is skipped, as the
    // screen's event handlers skip theirs.
    transfer_->state_changed = [this](int16_t state) {
        failure_record ignored;
        guarded(ignored, "transfer", [&] { transfer_state_changed(state); });
    };
    timer_->fired = [this] {
        failure_record ignored;
        guarded(ignored, "time limit", [&] { tmrTimeLimit_Timer(); });
    };
    deadline_timer_->fired = [this] {
        failure_record ignored;
        guarded(ignored, "deadline", [&] {
            if (transfer_clock_.isValid())
                stop_at_deadline();
        });
    };
}

update_session::~update_session() {
    transfer_->state_changed = nullptr;
    timer_->fired = nullptr;
    timer_->set_enabled(false);
    deadline_timer_->fired = nullptr;
    deadline_timer_->set_enabled(false);
    transfer_->cancel();
    for (const int held : held_folders_)
        ::close(held);
}

UpdateProgramRecord* update_session::program(int32_t number) {
    return number >= 1 && std::size_t(number) <= programs.size() ? &programs[std::size_t(number) - 1] : nullptr;
}

const UpdateProgramRecord* update_session::program(int32_t number) const {
    return const_cast<update_session*>(this)->program(number);
}

// Registration and style

void update_session::AddUpdateInformation(const QString& ProgramID, const QString& Path, int32_t VerMajor,
                                          int32_t VerMinor, int32_t VerRevision, bool RecoverMode) {
    UpdateProgramRecord record{ProgramID, Path,
                               QStringLiteral("%1.%2.%3").arg(VerMajor).arg(VerMinor).arg(VerRevision), RecoverMode};
    const QString name = installed_record_name(ProgramID, QStringLiteral("base"));
    const QString installed = read_update_setting(name);
    // The record only ever rises: a newer version installed since the program was built counts, and the
    // built version raises an older record but never lowers a newer one, so that no signed list of an older
    // version can take the game back (a repair run installs the recorded version again).
    if (oc::IsVersionNewer(installed, record.ProgramVersion))
        record.ProgramVersion = installed;
    else
        write_update_setting(name, record.ProgramVersion);
    programs.push_back(record);
}

void update_session::AddUpdateInformationFromApp(const QString& ProgramID, QString Path, QString Executable,
                                                 bool RecoverMode) {
    if (!ends_in_separator(Path))
        Path += QLatin1Char('\\');
    if (!Executable.contains(QLatin1Char('\\')) && !Executable.contains(QLatin1Char('/')))
        Executable = Path + Executable;
    if (oc::FileSize(Executable) <= 0)
        return;
    int32_t major = 0, minor = 0, revision = 0, revision_sub = 0;
    oc::VersionInformation(Executable, major, minor, revision, revision_sub);
    AddUpdateInformation(ProgramID, Path, major, minor, 0, RecoverMode);
}

bool update_session::AutomaticUpdate() {
    if (AskStyle)
        return true;
    if (WeeklyStyle && oc::UpdateDue()) {
        AutomaticRun = true;
        return true;
    }
    return false;
}

update_session::style update_session::load_style() {
    programs.clear();
    WeeklyStyle = false;
    AutomaticRun = false;
    const QString stored = read_update_setting(UPDATE_STYLE_SETTING);
    if (stored == STYLE_MANUAL)
        return style::manual;
    if (stored == STYLE_WEEKLY) {
        WeeklyStyle = true;
        return style::weekly;
    }
    choose_style(false);
    AskStyle = true;
    return style::not_chosen;
}

void update_session::choose_style(bool weekly) {
    write_update_setting(UPDATE_STYLE_SETTING, weekly ? STYLE_WEEKLY : STYLE_MANUAL);
    WeeklyStyle = weekly;
}

// The run

void update_session::activate() {
    if (activated)
        return;
    activated = true;
    if (AskStyle) {
        AskStyle = false;
        return;
    }
    start_check();
}

void update_session::abort() {
    UpdateMode = UPDATE_ABORTED;
    timer_->set_enabled(false);
    deadline_timer_->set_enabled(false);
    transfer_->cancel();
    remove_run_folders();
}

// Transfers

void update_session::StartRequest(const QString& address, int32_t expected_size, bool unpack, int32_t time_limit_ms,
                                  const QString& extra_lines) {
    // Only the update server of the settings is asked, and only over the web: the unsigned answer names the
    // lists, notices and changelogs, and no address in it may lead anywhere else.
    if (!on_update_server(address)) {
        refuse_address(address);
        return;
    }
    const int32_t limit = time_limit_ms == 0 ? DEFAULT_TIME_LIMIT_MS : time_limit_ms;
    transfer_->set_request_timeout(int32_t(round_half_even(limit / 1000.0)));
    timer_->set_interval(limit);
    RestartTimeLimit();
    if (transfer_->still_executing()) {
        transfer_->cancel();
        do_events(YIELDS_AFTER_CANCEL);
        RestartTimeLimit();
    }
    expected_size_ = expected_size;
    unpack_ = unpack;
    requested_ = address;
    bool ok = false;
    const int64_t deadline_s = read_update_setting(TRANSFER_DEADLINE_SETTING).toLongLong(&ok);
    deadline_ms_ = std::min<int64_t>(ok && deadline_s > 0 ? deadline_s : DEFAULT_TRANSFER_DEADLINE_S,
                                     INT32_MAX / 1000) * 1000;
    transfer_clock_.start();
    deadline_timer_->set_interval(int32_t(deadline_ms_));
    deadline_timer_->set_enabled(true);
    // A server cannot fill the memory: a file's answer is cut off as soon as it passes the size the signed
    // list gives, a text answer as soon as it passes the longest the update reads.
    int64_t answer_limit = LONGEST_TEXT_ANSWER;
    if (UpdateMode == UPDATE_FILE) {
        answer_limit = std::max(expected_size, 0);
        // An archive may hold its file stored rather than packed: the file's own size and its headers' room.
        if (unpack && current_file_ < files.size())
            answer_limit = std::max<int64_t>(answer_limit, int64_t(files[current_file_].TargetSize) + ARCHIVE_HEADROOM);
    }
    transfer_->set_answer_limit(answer_limit);
    const QString headers =
        QStringLiteral("User-Agent: ") + oc::HTTP_Agentstring(AutomaticRun) + QStringLiteral("\r\n") + extra_lines;
    // A request that cannot start leaves the time limit running: it ends the phase as a silent server would.
    if (!transfer_->execute(address, headers))
        view_.show_notice(QStringLiteral("MSINET.OCX : No OnlineUpdate possible."));
}

void update_session::RestartTimeLimit() {
    timer_->set_enabled(false);
    timer_->set_enabled(true);
}

void update_session::transfer_state_changed(int16_t state) {
    if (UpdateMode == UPDATE_ABORTED || deadline_passed())
        return;
    if (timer_->enabled())
        RestartTimeLimit();
    if (state == INET_CONNECTED) {
        if (UpdateMode == UPDATE_MANIFEST)
            view_.ShowProgress(9, oc::GetOCText(QStringLiteral("conn1run")));
        else if (UpdateMode == UPDATE_FILE_LIST)
            view_.ShowFileProgress(50, oc::GetOCText(QStringLiteral("connrun")));
        else if (UpdateMode == UPDATE_FILE)
            // A slow server sends nothing for a while: the player sees the file is asked for and awaited.
            view_.ShowFileProgress(0, oc::GetOCText(QStringLiteral("connrun")) + QStringLiteral(" - ") +
                                          oc::GetOCText(QStringLiteral("connwait")));
    } else if (state == INET_RECEIVING) {
        if (UpdateMode == UPDATE_FILE)
            show_file_count(transfer_->received());
    } else if (state == INET_ERROR) {
        if (!refuse_failed_answer())
            tmrTimeLimit_Timer();
    } else if (state == INET_COMPLETED) {
        timer_->set_enabled(false);
        deadline_timer_->set_enabled(false);
        transfer_clock_.invalidate();
        if (UpdateMode == UPDATE_FILE)
            write_file_answer();
        else
            read_text_answer();
    }
}

// An answer that failed for a reason of its own stops the run in words that name it; false for the others,
// which fail as a time limit does.
bool update_session::refuse_failed_answer() {
    // Only a notice or a changelog may go without: the update goes on as when they fail.
    if (UpdateMode == UPDATE_NOTICE || UpdateMode == UPDATE_CHANGELOG)
        return false;
    // A manifest cut off at the limit is dropped as the time limit drops it.
    const bool too_long = (UpdateMode == UPDATE_FILE || UpdateMode == UPDATE_FILE_LIST) && transfer_->answer_too_long();
    const bool loop = transfer_->redirect_loop();
    const QUrl elsewhere = transfer_->redirect_refused();
    const int32_t status = transfer_->refusal_status();
    if (!too_long && !loop && elsewhere.isEmpty() && !transfer_->answer_compressed() && status == 0)
        return false;
    deadline_timer_->set_enabled(false);
    timer_->set_enabled(false);
    if (too_long && UpdateMode == UPDATE_FILE)
        stop_with_failure("failsize", "toolarge",
                          QStringLiteral("download of %1 passed its signed %2 bytes").arg(download_path_).arg(expected_size_));
    else if (too_long)
        // A list longer than the update reads is no broken connection: the player reads the limit it passed.
        refuse_with(oc::GetOCText(QStringLiteral("listtoolarge")).replace(QStringLiteral("%1"), oc::HumanReadable(LONGEST_TEXT_ANSWER)),
                    QStringLiteral("the list %1 passed %2 characters").arg(shown_address(requested_)).arg(LONGEST_TEXT_ANSWER));
    else if (loop)
        refuse("redirectloop", QStringLiteral("the redirects of %1 went round in a loop").arg(shown_address(requested_)));
    else if (!elsewhere.isEmpty())
        refuse_with(oc::GetOCText(QStringLiteral("redirectelsewhere")).replace(QStringLiteral("%1"), shown_address(elsewhere.toString())),
                    QStringLiteral("%1 redirected to %2, off the update server").arg(shown_address(requested_), shown_address(elsewhere.toString())));
    else if (status == 0)
        refuse("compressed", QStringLiteral("the answer came compressed"));
    else
        // The server's own answer, with what was asked of it: a file it lacks is not a broken connection.
        refuse_with(oc::GetOCText(QString::fromLatin1(status == HTTP_NOT_FOUND ? "nofile" : "serverrefused"))
                        .replace(QStringLiteral("%2"), QString::number(status))
                        .replace(QStringLiteral("%1"), shown_address(requested_)),
                    QStringLiteral("the server answered HTTP %1 to %2").arg(status).arg(shown_address(requested_)));
    return true;
}

void update_session::tmrTimeLimit_Timer() {
    timer_->set_enabled(false);
    deadline_timer_->set_enabled(false);
    transfer_->cancel();
    if (UpdateMode == UPDATE_NOTICE) {
        FinishPackages(false);
        return;
    }
    // The changelog is only shown for information: without it the update goes on.
    if (UpdateMode == UPDATE_CHANGELOG) {
        DownloadFiles();
        return;
    }
    remove_run_folders();
    view_.ShowProgress(100, with_what_was_installed(oc::GetOCText(QStringLiteral("connfail"))), true, STATUS_FAILED);
}

// The time limit restarts with every sign of life, so a server that sends a byte now and then would hold
// the update for ever; the whole transfer has a deadline of its own, on a timer of its own, so that it
// ends the transfer whether events arrive or not.
bool update_session::deadline_passed() {
    if (!transfer_clock_.isValid() || transfer_clock_.elapsed() <= deadline_ms_)
        return false;
    stop_at_deadline();
    return true;
}

void update_session::stop_at_deadline() {
    transfer_clock_.invalidate();
    deadline_timer_->set_enabled(false);
    timer_->set_enabled(false);
    transfer_->cancel();
    if (UpdateMode == UPDATE_NOTICE)
        FinishPackages(false);
    else if (UpdateMode == UPDATE_CHANGELOG)
        DownloadFiles();
    else
        refuse("tooslow", QStringLiteral("transfer still running after %1 s").arg(deadline_ms_ / 1000));
}

// A text that says nothing was installed says, after files were put in place, which ones were and that the
// next run completes the update.
QString update_session::with_what_was_installed(QString text) const {
    if (installed_.isEmpty())
        return text;
    QString partly = oc::GetOCText(QStringLiteral("partlyinstalled"))
                         .replace(QStringLiteral("%1"), installed_.join(QStringLiteral(", ")));
    const QString nothing = oc::GetOCText(QStringLiteral("nothinginstalled"));
    if (text.contains(nothing))
        return text.replace(nothing, partly);
    partly[0] = partly[0].toUpper();
    return text + QStringLiteral(". ") + partly + QLatin1Char('.');
}

bool update_session::on_update_server(const QString& address) const {
    const QUrl url(address);
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           same_web_origin(url, QUrl(update_endpoint()));
}

// A notice or a changelog is not needed for the update: the run goes on without it.
void update_session::refuse_address(const QString& address) {
    const QString reason = QStringLiteral("address %1 is not on the update server %2").arg(address, update_endpoint());
    if (UpdateMode == UPDATE_NOTICE || UpdateMode == UPDATE_CHANGELOG) {
        qCWarning(update_log).noquote() << "not asked:" << reason;
        if (UpdateMode == UPDATE_NOTICE)
            FinishPackages(false);
        else
            DownloadFiles();
        return;
    }
    refuse("addressrefused", reason);
}

void update_session::refuse(const char* key, const QString& reason) {
    refuse_with(oc::GetOCText(QString::fromLatin1(key)), reason);
}

void update_session::refuse_with(QString text, const QString& reason) {
    qCWarning(update_log).noquote() << "update refused:" << reason;
    remove_run_folders();
    view_.show_refusal(with_what_was_installed(std::move(text)));
    view_.enable_end_button(true);
    view_.end_button_as_ok(false);
}

void update_session::refuse_link(const QStringList& paths, const QString& reason) {
    QString link;
    for (const QString& path : paths)
        if (link = first_link_on(path); !link.isEmpty())
            break;
    if (link.isEmpty() && !paths.isEmpty())
        link = update_path(paths.front()).isEmpty() ? paths.front() : update_path(paths.front());
    refuse_with(oc::GetOCText(QStringLiteral("linkrefused")).replace(QStringLiteral("%1"), QDir::toNativeSeparators(link)),
                reason);
}

void update_session::refuse_at(const char* key, const QString& place, int error, const QString& reason) {
    refuse_at(key, place, file_error_words(error), error, reason);
}

void update_session::refuse_at(const char* key, const QString& place, const QString& why, int error,
                               const QString& reason) {
    const QString confined = update_path(place);
    const QString shown = QDir::toNativeSeparators(confined.isEmpty() ? place : confined);
    const QString fail = oc::GetOCText(QStringLiteral("fail"));
    view_.show_failure(fail, fail + QStringLiteral(" - ") + shown + QStringLiteral(": ") + why);
    QString words = oc::GetOCText(QString::fromLatin1(key)).replace(QStringLiteral("%1"), shown).replace(QStringLiteral("%2"), why);
    if (is_disk_full(error))
        words += QLatin1Char(' ') + oc::GetOCText(QStringLiteral("makespace"));
    refuse_with(words, QStringLiteral("%1: %2").arg(reason, why));
}

// What this run fetched goes with it when it ends without installing; a later run fetches it afresh. The download
// folder goes too once empty: another run still going keeps it.
void update_session::remove_run_folders() {
    for (const UpdateProgramRecord& p : programs) {
        remove_run_folder(p.Path + QStringLiteral("download\\") + run_folder_);
        remove_empty_confined_folder(p.Path + QStringLiteral("download"));
    }
}

// What earlier runs left in the download folders goes before anything is fetched; a run still going keeps its own.
void update_session::clear_download_folders() {
    for (const UpdateProgramRecord& p : programs)
        clear_download_folder(p.Path + QStringLiteral("download"));
}

// The run's own download folder in a chosen program's download folder, held until the run ends.
bool update_session::hold_run_folder(const UpdateProgramRecord& owner) {
    const QString folder = owner.Path + QStringLiteral("download\\") + run_folder_;
    if (!update_path(folder).isEmpty() && QFileInfo(update_path(folder)).isDir())
        return true;
    confined_write why = confined_write::missing;
    int held = -1;
    // Another run that ends removes the download folder once empty, and may do so between its making here and the
    // hold: it is made once more.
    for (int attempt = 0; attempt < 2 && held < 0 && why == confined_write::missing; ++attempt) {
        QString download = owner.Path + QStringLiteral("download");
        oc::CreateDir(download);
        held = hold_new_folder(folder, why);
    }
    if (held >= 0) {
        held_folders_.push_back(held);
        return true;
    }
    if (why == confined_write::refused_link)
        refuse_link({folder}, QStringLiteral("download folder %1 not made").arg(folder));
    else if (why == confined_write::refused_path)
        refuse("pathrefused", QStringLiteral("download folder %1 not made").arg(folder));
    else
        refuse_at("writefailed", folder, confined_failure(), QStringLiteral("download folder %1 not made").arg(folder));
    return false;
}

// The lower bar counts a file's bytes against its signed size, as they arrive and as they are written.
void update_session::show_file_count(int64_t length) {
    view_.ShowFileProgress(share_of(length, expected_size_), oc::HumanReadable(int32_t(std::min<int64_t>(length, INT32_MAX))) +
                                                                 QStringLiteral(" / ") + oc::HumanReadable(expected_size_));
}

void update_session::read_text_answer() {
    QString answer;
    QByteArray chunk = transfer_->get_chunk(CHUNK);
    do_events();
    // The transfer cut off any answer longer than LONGEST_TEXT_ANSWER (one character a byte), and
    // refuse_failed_answer named it.
    for (;;) {
        answer += decode_1252(chunk);
        if (UpdateMode == UPDATE_ABORTED)
            return;
        do_events();
        chunk = transfer_->get_chunk(CHUNK);
        if (chunk.isEmpty())
            break;
    }
    hand_over(answer);
}

void update_session::hand_over(const QString& answer) {
    switch (UpdateMode) {
    case UPDATE_MANIFEST:
        update_info_arrived(answer);
        break;
    case UPDATE_FILE_LIST:
        file_list_arrived(answer);
        break;
    case UPDATE_NOTICE:
        FinishPackages(false);
        break;
    case UPDATE_CHANGELOG:
        changelog_arrived(answer);
        break;
    default:
        break;
    }
}

void update_session::write_file_answer() {
    // The download folder is written only as a real folder inside the program's: a link there refuses it.
    // The answer goes into a new file that then takes the download's name, so nothing planted under that
    // name is written through.
    QString written;
    confined_write opened = confined_write::failed;
    const int fd = create_confined_beside(download_path_, written, opened);
    if (opened == confined_write::refused_link) {
        refuse_link({download_path_}, QStringLiteral("download path %1 not written: a link on the way").arg(download_path_));
        return;
    }
    if (opened == confined_write::refused_path) {
        refuse("pathrefused", QStringLiteral("download path %1 not written: outside").arg(download_path_));
        return;
    }
    if (fd < 0) {
        refuse_at("writefailed", download_path_, confined_failure(), QStringLiteral("download %1 not created").arg(download_path_));
        return;
    }
    // Every write is checked: a disk that fills up stops the run with its cause, and no part of the file stays.
    int error = 0;
    int64_t length = 0;
    for (;;) {
        const QByteArray chunk = transfer_->get_chunk(CHUNK);
        do_events();
        if (UpdateMode == UPDATE_ABORTED) {
            // The abort took the run's folder and what came so far; a later run fetches the file afresh.
            ::close(fd);
            remove_confined(written);
            return;
        }
        if (chunk.isEmpty() || !write_fully(fd, chunk.constData(), chunk.size(), error))
            break;
        length += chunk.size();
        show_file_count(length);
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && move_confined(written, download_path_) != confined_write::done)
        error = confined_failure() != 0 ? confined_failure() : EIO;
    if (error != 0) {
        remove_confined(written);
        remove_confined(download_path_);
        refuse_at("writefailed", download_path_, error,
                  QStringLiteral("download %1 not written after %2 bytes").arg(download_path_).arg(length));
        return;
    }
    view_.ShowFileProgress(100, oc::GetOCText(QStringLiteral("conndone")));
    if (unpack_ && !unpack_download())
        return;
    if (UpdateMode != UPDATE_ABORTED)
        DownloadFiles();
}

// A packed file is opened only after the archive itself matched the signed list, and unpacks to at most
// the signed size of the file it holds.
bool update_session::unpack_download() {
    if (current_file_ >= files.size())
        return false;
    const UpdateFileRecord& f = files[current_file_];
    if (oc::MD5File(f.DownloadPath).toLower() != f.ArchiveMd5.toLower()) {
        stop_with_failure("failhash", "checksumrefused", QStringLiteral("archive %1 does not match its signed digest").arg(f.Url));
        return false;
    }
    switch (connection_.UnRARFile(f.DownloadPath, f.TargetSize)) {
    case unpack_outcome::too_large:
        stop_with_failure("failsize", "toolarge",
                          QStringLiteral("archive %1 unpacks to more than the signed %2 bytes").arg(f.Url).arg(f.TargetSize));
        return false;
    case unpack_outcome::refused_link:
        refuse_link({f.DownloadPath}, QStringLiteral("unpacking %1: a link on the way").arg(f.DownloadPath));
        return false;
    case unpack_outcome::cannot_write:
        // Named as what it is: the next try on a full disk fails the same way until space is made.
        refuse_at("unpackfailed", f.DownloadPath, connection_.unpack_error(),
                  QStringLiteral("archive %1 not unpacked").arg(f.Url));
        return false;
    case unpack_outcome::done:
    case unpack_outcome::failed:
    case unpack_outcome::empty:
        break;
    }
    return true;
}
