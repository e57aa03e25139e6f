// The high-score screen twk_highscore: the company's figures, the name for the list, the submission and the
// list page, both opened in the player's browser.
#pragma once

#include <QWidget>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A small window over the main screen, made on first use and kept; it hides when it loses the focus to
// another game window.
class twk_highscore : public QWidget {
    Q_OBJECT
public:
    explicit twk_highscore(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    int16_t shown_company = 0;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label_info = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool box_open_ = false; // a box of its own takes the focus without sending the screen away
};

twk_highscore& highscore_form();
// What the main screen's high-score button does: the screen shown and activated.
void open_highscore();
// Registers the hall of fame's and the high-score screen's openers for the main screen.
void install_online_screens();
