// twkschmugg: the customs officer's offer, four fixed answers.
#pragma once

#include "screens/kit/game_dialog.h"

#include <array>

class QLabel;
class QPushButton;

// twkschmugg: the customs officer's offer, four fixed answers, top to bottom 1 to 4.
class twkschmugg : public game_dialog {
    Q_OBJECT
public:
    explicit twkschmugg(QWidget* parent = nullptr);

    void present(dialog_session& session); // centred on the screen, not modal
    void Command1_Click(int index);

    std::array<QPushButton*, 4> Command1{};
};
