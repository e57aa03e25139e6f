// One run of the online update, as one update screen instance holds it: the registered programs, the
// update check, file lists, offer, downloads, verification, installation and notices, without widgets.
#pragma once

#include "online/file_list_reader.h"
#include "online/online_connection.h"
#include "online/update_records.h"
#include "online/update_view.h"
#include "platform/inet_transfer.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// Where the update logs the technical reason of a refusal.
Q_DECLARE_LOGGING_CATEGORY(update_log)

// The settings of the update.
inline const QString UPDATE_STYLE_SETTING = QStringLiteral("OnlineUpdateStyle");
inline const QString LAST_UPDATE_SETTING = QStringLiteral("LastUpdate");
inline const QString UPDATE_ADDRESS_SETTING = QStringLiteral("UpdateServerAddress");
// The longest a whole transfer may take, in seconds, however steadily its data trickle in.
inline const QString TRANSFER_DEADLINE_SETTING = QStringLiteral("UpdateTransferDeadline");
constexpr int32_t DEFAULT_TRANSFER_DEADLINE_S = 900;
inline const QString STYLE_WEEKLY = QStringLiteral("Weekly");
inline const QString STYLE_MANUAL = QStringLiteral("Manual");

// The update server's address: the setting, else a placeholder that reaches no server.
QString update_endpoint();
// Whose installed version a record holds: the program's identifier for its package "base", the identifier,
// "-" and the package's name for an add-on.
QString record_identifier(const QString& program_id, const QString& package_name);
// The value name of an installed-package record: "Installed-" and the record identifier.
QString installed_record_name(const QString& program_id, const QString& package_name);
// The value name of the day the installed package's list was made: "InstalledListDate-" and the record
// identifier. A list made before it is refused.
QString installed_date_record_name(const QString& program_id, const QString& package_name);

// A setting of the update; `fallback` when it is absent or the store cannot be read.
QString read_update_setting(const QString& name, const QString& fallback = QString());
// Writes a setting of the update; a store that cannot be written is passed over like any failing step.
void write_update_setting(const QString& name, const QString& value);
// Whether the file at `path` is the one a list describes: `size` bytes (an empty file too) and the digest `md5`.
bool file_as_listed(const QString& path, int32_t size, const QString& md5);
// The values of `attribute` in every `element` with attributes, in text order; index 0 is empty.
QStringList update_attributes(const QString& source, const char* element, const char* attribute);

// The status colours.
constexpr game_colour STATUS_FAILED = game_rgb(128, 0, 0);
constexpr game_colour STATUS_AVAILABLE = game_rgb(20, 128, 20);
constexpr game_colour STATUS_COMPLETED = game_rgb(30, 192, 30);

// Text answers longer than this are dropped, cut off as they arrive; a file list that long is refused as too large.
constexpr int32_t LONGEST_TEXT_ANSWER = 150000;

class update_session {
public:
    enum class style { weekly, manual, not_chosen };

    // The transfer and its time limit are the session's own; their events come back to it.
    update_session(update_view& view, std::unique_ptr<inet_transfer> transfer, std::unique_ptr<limit_timer> timer);
    ~update_session();
    update_session(const update_session&) = delete;
    update_session& operator=(const update_session&) = delete;

    // Registration and style (the screen's public operations and its loading)

    void AddUpdateInformation(const QString& ProgramID, const QString& Path, int32_t VerMajor, int32_t VerMinor,
                              int32_t VerRevision, bool RecoverMode);
    void AddUpdateInformationFromApp(const QString& ProgramID, QString Path, QString Executable, bool RecoverMode);
    // True when the screen must be shown now: the style question, or the weekly check is due.
    bool AutomaticUpdate();
    // Reads the chosen style; when none is chosen yet, stores "Manual" and marks the style question.
    style load_style();
    // The player's choice on the style page; it applies from the next check on.
    void choose_style(bool weekly);

    // The run, from the screen's buttons

    // The activation, once per instance: the update check starts unless the style question is shown.
    void activate();
    // The abort button: running reads stop at their next chunk, the transfer is cancelled.
    void abort();
    // The download button: `checked` holds the tick of each line of the offer, in package order.
    void proceed(const std::vector<bool>& checked);

    // Steps: the update manifest and the offer rules

    void start_check();
    void ParseUpdateInfo(const QString& answer);
    void AddApplicationPackages(int32_t program, const QString& content);
    bool RequirementsMet(int32_t program, const QString& package_content) const;
    QString GetInstalledVersion(int32_t program, const QString& name) const;
    bool CheckInstall(const QString& package_content, int32_t program) const;

    // Steps: the file lists and the offer

    void DownloadFileLists();
    void BuildFileList();

    // Steps: changelog, downloads, verification, installation, records and notices

    void DownloadChangelog();
    void DownloadFiles();
    void VerifyFiles();
    void InstallFiles();
    void FinishPackages(bool restart);
    bool NotifyInstall(const QString& content, const QString& record, const QString& new_version,
                       const QString& previous);

    // Transfers

    void StartRequest(const QString& address, int32_t expected_size, bool unpack, int32_t time_limit_ms,
                      const QString& extra_lines);
    void RestartTimeLimit();
    void transfer_state_changed(int16_t state);
    void tmrTimeLimit_Timer();

    // The registered program of a number from 1; nullptr when there is none.
    UpdateProgramRecord* program(int32_t number);
    const UpdateProgramRecord* program(int32_t number) const;

    // State of the instance

    int32_t UpdateMode = UPDATE_MANIFEST;
    bool WeeklyStyle = false;
    bool AskStyle = false;
    bool AutomaticRun = false;
    bool activated = false;
    bool end_flag = false;     ///< a deferred move or a program start is pending: the program ends at the end
    std::vector<UpdateProgramRecord> programs;
    std::vector<UpdatePackageRecord> packages;
    std::vector<UpdateFileRecord> files;

private:
    void update_info_arrived(const QString& answer);
    void file_list_arrived(const QString& answer);
    void changelog_arrived(const QString& answer);
    void read_text_answer();
    void write_file_answer();
    void hand_over(const QString& answer);
    void offer(int32_t program, const QString& name, const QString& display, const QString& version, bool recover,
               const QString& content);
    list_refusal list_usable(UpdatePackageRecord& package) const;
    list_refusal version_refusal(UpdatePackageRecord& package, const file_list_header& header) const;
    bool deadline_passed();
    void stop_at_deadline();
    // Whether `address` lies on the update server of the settings (same scheme, host and port).
    bool on_update_server(const QString& address) const;
    void refuse_address(const QString& address);
    bool refuse_failed_answer();
    bool unpack_download();
    bool targets_writable();
    // Stops the run with the status line saying why, in the player's words; the log keeps `reason`. When
    // files were put in place already, the line names them and says the next run completes the update.
    void refuse(const char* key, const QString& reason);
    void refuse_with(QString text, const QString& reason);
    // A link on the way of one of `paths` (tried in order): the player reads which, as this system writes it.
    void refuse_link(const QStringList& paths, const QString& reason);
    // A step that could not write: the box and the status line name the place, as this system writes it, and the
    // system's cause; a full disk adds the advice to make space. The text of `key` holds %1 for the place and
    // %2 for the cause.
    void refuse_at(const char* key, const QString& place, int error, const QString& reason);
    void refuse_at(const char* key, const QString& place, const QString& why, int error, const QString& reason);
    void remove_run_folders();
    void show_file_count(int64_t length);
    void clear_download_folders();
    bool hold_run_folder(const UpdateProgramRecord& owner);
    QString with_what_was_installed(QString text) const;
    void remove_unusable_packages();
    void check_files_on_disk();
    void show_offer_or_nothing();
    void show_download_status();
    void download(UpdateFileRecord& file, int32_t expected_size, bool unpack);
    bool install_at_once(UpdateFileRecord& file);
    bool download_as_listed(const UpdateFileRecord& file);
    bool put_in_place(const UpdateFileRecord& file);
    bool late_move(const UpdateFileRecord& file);
    void start_downloaded_program(const UpdateFileRecord& file);
    void stop_with_failure(const char* reason_key, const char* refusal_key, const QString& reason);
    void show_install_status(int32_t done, int32_t count);

    update_view& view_;
    std::unique_ptr<inet_transfer> transfer_;
    std::unique_ptr<limit_timer> timer_;
    std::unique_ptr<limit_timer> deadline_timer_; ///< the whole transfer's deadline, on its own clock
    clsOnlineConnection connection_;

    int32_t expected_size_ = 0;   ///< the goal of the lower bar; in UPDATE_FILE_LIST the package's number
    QString requested_;           ///< the address of the last request
    bool unpack_ = false;
    QString download_path_;
    bool total_fixed_ = false;
    int32_t download_total_ = 0;
    QString download_total_text_;
    int32_t download_hundredth_ = 0;
    std::size_t current_file_ = 0;       ///< index into files of the file being downloaded
    list_refusal refusal_ = list_refusal::none; ///< the first reason a package's list was not used
    mutable QString refusal_reason_;     ///< why the last list was not used, for the log
    QString first_refusal_reason_;
    QElapsedTimer transfer_clock_;       ///< runs from the start of each request
    int64_t deadline_ms_ = 0;
    QStringList installed_;              ///< the targets put in place in this run, in order
    QString run_folder_;                 ///< this run's own folder in each program's download folder
    std::vector<int> held_folders_;      ///< the run folders made and held (locked) by this run, closed at its end
};
