// twkmessage: the message box, a text on the message-box picture with an OK button.
#pragma once

#include "screens/kit/game_dialog.h"

class QLabel;
class QPushButton;
class QScrollArea;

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
    QScrollArea* Scroll1 = nullptr; // holds Label1 for a text too long for the box, at the label's place
    QPushButton* teg3dp2 = nullptr;

protected:
    bool close_by_frame() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void show_whole(const QString& text);
};
