// twkchoice: the question with Yes and No.
#pragma once

#include "screens/kit/game_dialog.h"

class QLabel;
class QPushButton;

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
