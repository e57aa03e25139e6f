// twkabout: the about text with an OK button.
#pragma once

#include "screens/kit/game_dialog.h"

class QLabel;
class QPushButton;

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
