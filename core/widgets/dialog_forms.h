// The four small dialog forms every screen uses: message, question, about box and the smuggling offer.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
struct dialog_session;

// What the four forms share: the session their buttons answer into (core/dialog_protocol.h), and coming back
// to the front when they lose the focus unanswered. Each form is made on first use and only hidden afterwards.
class game_dialog : public QWidget {
    Q_OBJECT
public:
    explicit game_dialog(const QString& name, QWidget* parent = nullptr);

    // The routine that shows the form hands it its session, and takes it back once the wait is over.
    void take_session(dialog_session& session);
    void release_session();
    bool awaiting_answer() const;

    // The form lost the focus: answered, it closes; unanswered, it hides and comes back, no longer modal.
    void Form_Deactivate();

protected:
    // A button: the answer recorded, the form hidden, g_dialog_busy 0.
    void answer(int16_t value);
    // Closing the window by its frame, where the form has no answer of its own to give; default: refused.
    virtual bool close_by_frame();
    void centre_on(const QRect& area);
    void show_on_top(bool modal);

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    dialog_session* session_ = nullptr;
};

// twkmessage: a text on the message-box picture with an OK button; Space and Escape press it.
class twkmessage : public game_dialog {
    Q_OBJECT
public:
    explicit twkmessage(QWidget* parent = nullptr);

    // Steps 4 to 10 of show_message: picture, size, text and its font size, OK button, centred on `owner`
    // (on the screen without one), shown modally.
    void present(QWidget* owner, const QString& text, dialog_session& session);
    void Form_Activate(); // the OK button's text from the key "OK" when the language has it
    void teg3dp2_Click();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* teg3dp2 = nullptr;

protected:
    bool close_by_frame() override;
    void keyPressEvent(QKeyEvent* event) override;
};

// twkchoice: a question on the message-box picture with Yes (answer 1) and No (answer 0).
class twkchoice : public game_dialog {
    Q_OBJECT
public:
    explicit twkchoice(QWidget* parent = nullptr);

    void present(const QString& question, dialog_session& session); // centred on the screen, modal
    void cmdYes_Click();
    void cmdNo_Click();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
};

// twkabout: the about text with an OK button.
class twkabout : public game_dialog {
    Q_OBJECT
public:
    explicit twkabout(QWidget* parent = nullptr);

    void present(const QString& text, dialog_session& session); // centred on the screen, modal
    void teg3dp2_Click();

    QLabel* Label1 = nullptr;
    QPushButton* teg3dp2 = nullptr;

protected:
    bool close_by_frame() override;
};

// twkschmugg: the customs officer's offer, four fixed answers, top to bottom 1 to 4.
class twkschmugg : public game_dialog {
    Q_OBJECT
public:
    explicit twkschmugg(QWidget* parent = nullptr);

    void present(dialog_session& session); // centred on the screen, not modal
    void Command1_Click(int index);

    std::array<QPushButton*, 4> Command1{};
};
