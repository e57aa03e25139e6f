// The online update screen frmOnlineUpdate: the update check, the offer, downloads and installation, and the
// choice between a weekly check and a manual one.
#pragma once

#include "core/hooks.h"
#include "online/update_session.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Each caller makes a fresh instance (its constructor loads it), registers programs, may ask AutomaticUpdate,
// shows it with show_modal and lets it go: the one screen that is not kept after use. The run itself is the
// session's; the screen shows it and passes the player's buttons on.
class frmOnlineUpdate : public QDialog, private update_view {
    Q_OBJECT
public:
    explicit frmOnlineUpdate(QWidget* parent = nullptr);
    ~frmOnlineUpdate() override;

    // Public operations
    void AddUpdateInformation(const QString& ProgramID, const QString& Path, int32_t VerMajor, int32_t VerMinor,
                              int32_t VerRevision, bool RecoverMode);
    void AddUpdateInformationFromApp(const QString& ProgramID, const QString& Path, const QString& Executable,
                                     bool RecoverMode);
    bool AutomaticUpdate();
    // Removes and returns the first word of Text (clsOnlineConnection::StripWord).
    QString StripWord(QString& Text, QString& Seperator);
    // Shows the screen modally; its activation runs once the window is up. Returns when it is unloaded.
    void show_modal();

    // Event handlers
    void Form_Load();
    void Form_Activate();
    void Form_Terminate();
    void cmdEnd_Click();
    void cmdSettings_Click();
    void optUpdate_Click();
    void cmdSaveSettings_Click();
    void lstPackages_ItemCheck();
    void cmdProceedUpdate_Click();

    // The bars and pages
    void ShowProgress(double percent, const QString& text, bool use_colour = false,
                      game_colour colour = COLOUR_BLACK) override;
    void ShowFileProgress(double percent, const QString& text, bool hide = false) override;
    void SetTexts();
    void ShowBillBoard(bool show);

    update_session& session() { return *session_; }
    bool unloaded() const { return unloaded_; }

    // How the screen's boxes are shown (icon, title, text); tests put in their own.
    std::function<void(int icon, const QString& title, const QString& text)> show_box;

    QGroupBox* frmMain = nullptr; ///< the main page, named "frmOnlineUpdate" as the game names it
    QLabel* lblUpdateStatus = nullptr;
    QFrame* shpProgress1 = nullptr;
    std::array<QFrame*, 4> lneProgress1{};
    QLabel* lblUpdateStatus2 = nullptr;
    QFrame* shpProgress2 = nullptr;
    std::array<QFrame*, 4> lneProgress2{};
    QListWidget* lstPackages = nullptr;
    QPushButton* cmdEnd = nullptr;
    QPushButton* cmdSettings = nullptr;
    QPushButton* cmdProceedUpdate = nullptr;
    QGroupBox* frmInterval = nullptr;
    QLabel* lblOnlineUpdateInterval = nullptr;
    std::array<QRadioButton*, 2> optUpdate{};
    std::array<QLabel*, 2> lblUpdate{};
    QPushButton* cmdSaveSettings = nullptr;
    QGroupBox* frmBillBoard = nullptr;
    QPlainTextEdit* txtBillBoard = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void show_offer(const std::vector<offer_line>& lines) override;
    void show_changelog(const QString& text, bool show) override;
    void enable_end_button(bool enabled) override;
    void end_button_as_ok(bool focus) override;
    void show_failure(const QString& title, const QString& text) override;
    void show_notice(const QString& text) override;
    void show_refusal(const QString& text) override;
    void unload() override;

    void build_controls();
    void set_window_width(int32_t twips);
    void show_style_question();

    std::unique_ptr<update_session> session_;
    bool unloaded_ = false;
    bool end_allowed_ = true;
};

// Makes, registers and shows an update screen as a request asks, then lets it go.
void run_update_screen(const update_request& request);
// Installs the update screen's answer to the hooks.
void install_online_update_hooks();
