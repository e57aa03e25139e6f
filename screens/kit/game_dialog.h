// What the four small dialog forms share: their session, coming back to the front, and their parts.
#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
struct dialog_session;

// What the four forms share: the session their buttons answer into (screenkit/dialog_protocol.h), and coming back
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

// The forms' parts

struct place_row {
    int16_t x, y, w, h;
};
// The message-box picture's own size: what Image1 measures when the picture is missing.
constexpr QSize MSGBOX_PICTURE_SIZE(400, 250);

// Screen units to whole pixels.
int dialog_pixels(int twips);
// A control at its place inside the form, logical pixels.
void place_in_dialog(QWidget* ctl, const place_row& at);
// The forms' bold type at `points`.
QFont dialog_font(double points);
// Texts from events and players are shown as they are, never read as markup.
QLabel* dialog_text_label(QWidget* parent, const char* name);
// `text` as a dialog's label shows it: a word too long for any line (a file's name of 255 letters) may break anywhere,
// where a label breaks lines only between words and would run the word off its right edge.
QString with_breaks_in_long_words(const QString& text);
// Whether every line of the label's text lies inside it at its font, the lines a long word breaks into counted; a
// text that fills it to its last pixel fits.
bool label_text_fits(const QLabel& label);
QPushButton* dialog_button(QWidget* parent, const char* name, const QString& caption);
// Image1: the message-box picture behind the text and the buttons.
QLabel* dialog_background(QWidget* parent);
// Loads the message-box picture; like the game's image control, Image1 takes the picture's size, and the
// form's inner area becomes Image1's size.
void fit_to_picture(QWidget* form, QLabel* image);
// The primary screen, or 800 x 600 without one.
QRect dialog_screen_area();
