// The options screen twkoptions: manoeuvre mode and stock market during a game, with picture buttons and a clip.
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QRadioButton;
class mci_player;

// Hot-spot codes of the pointer (opt_hot_code).
constexpr int16_t OPT_NONE = 0;
constexpr int16_t OPT_OK = 1;
constexpr int16_t OPT_CANCEL = 2;
constexpr int16_t OPT_NO_SIM = 3;
constexpr int16_t OPT_2D = 4;
constexpr int16_t OPT_3D = 5;
constexpr int16_t OPT_3D_II = 15;
constexpr int16_t OPT_REAL_SHIP = 6;
constexpr int16_t OPT_STOCK = 8;

// Lies over the main screen at its place and size. The option buttons and check boxes hold the choices while
// the screen is open and stay hidden: the pictures show them. OK stores them in the game option globals.
class twkoptions : public QWidget {
    Q_OBJECT
public:
    explicit twkoptions(QWidget* parent = nullptr);

    // Event handlers
    void Form_Load();
    void Form_Activate();
    void Image_main_MouseMove(float x, float y);
    void Image_opt1_MouseMove(float x, float y);
    void Imageswitch_MouseMove(int index, float x, float y);
    void Image_high_MouseDown();
    void Image_high_MouseUp();
    void Imageswitch_MouseDown(int index);
    void MMControl1_Done(int16_t notify_code);

    // Public methods
    void playoptions(const QString& name);
    void check_option(float x, float y); ///< x, y in screen units relative to Image_main
    void do_posoption1();
    void show_switch();

    int16_t opt_hot_code = OPT_NONE;
    QString opt_hot_picture;
    int16_t opt_shown_code = OPT_NONE;

    QLabel* Image_main = nullptr;
    std::array<QLabel*, 3> Imageswitch{};
    QLabel* Image_opt1 = nullptr;
    QLabel* Image_high = nullptr;
    QWidget* Picture1 = nullptr;
    mci_player* MMControl1 = nullptr;
    std::array<QRadioButton*, 4> Option3{};
    std::array<QCheckBox*, 2> Check1{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void accept_options();
    void cancel_options();
    void mark_row(int row);
    void toggle_switch(int16_t code);
    int16_t chosen_row() const;
    void stop_clip();
};

// The options screen, made (and loaded) on first use.
twkoptions& options_screen();
// What the main screen's side bar does: hides the screen, lets the event loop run once and shows it again,
// so that its activation runs.
void open_options_screen();
// Registers open_options_screen as the side bar's options opener (screens/navigation.h).
void install_options_screen();
