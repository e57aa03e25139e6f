// The event popup twkevent: a sea incident's picture, looping film and text, and an OK button.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class mci_player;

// Shows what do_seaevent put into g_event_picture, g_event_video and g_event_text; OK clears g_screen_busy
// and hides the popup. It changes no game data. Made on first use, then shown and hidden.
class twkevent : public QWidget {
    Q_OBJECT
public:
    explicit twkevent(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void Command1_Click();
    void MMControl1_Done(int16_t notify_code);

    void playevent(const QString& name);
    void do_posevent();

    QLabel* Image_main = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label_event = nullptr;
    QPushButton* Command1 = nullptr;
    mci_player* MMControl1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The popup, made and loaded on first use.
twkevent& event_form();
// What the engine's hook does: the popup shown over the main screen and activated.
void open_event_form();
