// The main screen twkmain: the hub of a running game with the map, the player list and panel, the clock and the buttons.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class map_pointer;
class picbuf;
class picbuf_widget;
class world_map;
struct map_controls;
struct previewed_input;

// Created once on first use (main_form()), then shown and hidden for the whole run. Activation work runs
// from Form_Activate, which the code that shows the screen calls (show_main_screen()): window activation
// is not reliable on every platform. The hour clock Timer_sim belongs to the engine (simulation/clock.h);
// this screen starts, stops and paces it.
class twkmain : public QWidget {
    Q_OBJECT
public:
    explicit twkmain(QWidget* parent = nullptr);
    ~twkmain() override;

    // Public methods other screens call
    void check_mn(float x, float y);     ///< hit test of a pointer position in twips on Image_main
    void check_chatactivate();
    void do_pos_main();
    void refresh_userinfo();
    void draw_map(int32_t flag);
    void do_zoom();
    void redraw_strip();
    // The company lines off the value chart, for a new or loaded game.
    void clear_chart();
    void ship_blink(int32_t sidx);
    // Company colours by colour index (company + 1; 0 grey, 9 and any other index white).
    static void get_rgbuser(int16_t art, int32_t& r, int32_t& g, int32_t& b);
    static int32_t get_coloruser(int16_t art);

    // The form's life
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_KeyDown(int key_code, int shift);
    void Form_Unload(int16_t& cancel);
    // Fills the engine's hooks that this screen answers (g_hooks.main).
    void install_hooks();

    // Handlers
    void Image_main_MouseMove(int button, int shift, float x, float y);
    void Image_main_MouseDown(int button, int shift, float x, float y);
    void Image_stop_MouseMove(int button, int shift, float x, float y);
    void Image_high_MouseDown(int button, int shift, float x, float y);
    void Image_high_MouseUp(int button, int shift, float x, float y);
    void HScroll1_Change();
    void HScroll1_Scroll(int value);
    void List1_Click();
    void Command_chat_Click();

    // Form state; the map's view (map_zoom, map_view_x, map_view_y) and blink live in `map`.
    int16_t main_hot_code = 0;  ///< button under the pointer, 0 none
    QString main_hot_picture;   ///< path stem of that button's pictures

    // Controls, by the game's names
    picbuf_widget* Image_main = nullptr;
    picbuf_widget* Picbuf_main = nullptr;
    picbuf_widget* Picbuf_strip = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label_player = nullptr;
    QLabel* Picture_color = nullptr;
    QLabel* Label_time = nullptr;
    QLabel* Label_time2 = nullptr;
    QLabel* Label_simspeed = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QCheckBox* Check_storm = nullptr;
    QCheckBox* Check_ships = nullptr;
    QPushButton* Command_zoom = nullptr;
    QCheckBox* Check_harbour = nullptr;
    QLabel* Label_auto = nullptr;
    QLabel* Label_net = nullptr;
    picbuf_widget* Image_high = nullptr;
    picbuf_widget* Image_stop = nullptr;
    QPushButton* Command_chat = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* label_main = nullptr;
    picbuf_widget* Picbuf_news = nullptr;
    picbuf* Picbuf_news_bk = nullptr;
    QTimer* Timer_blink = nullptr; ///< the map pointer's blink timer

    // The world map in Picbuf_main and what the pointer does over it (twkmain_map.cpp).
    std::unique_ptr<world_map> map;
    std::unique_ptr<map_pointer> pointer;

    // The company item data of the selected entry of List1; false when no entry is selected.
    bool selected_company(int32_t& item_data) const;
    // Refills List1 with the companies of the game (worldmap/player_list.h).
    void fill_list1();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_controls();
    void connect_signals();
    // The map's parts and their signals (twkmain_map.cpp)
    void build_map();
    void connect_map();
    map_controls read_map_controls() const;
    // Button bar and side bar (twkmain_bar.cpp)
    void clock_toggle();
    bool take_held_clock_input(const previewed_input& in);
    bool take_clock_key(const previewed_input& in);
    // No other screen has been put in front of the main screen: Space is the clock's.
    bool clock_key_is_ours() const;
    void release_button(int16_t code);
    void goto_screen(int16_t n);
    void do_sidebar(int16_t n);
    void show_clock_stopped();
    void show_clock_running();
    void show_main_message(const QString& key);
    void refuse(const QString& key);

    bool clock_pressed_ = false;       ///< the clock button is held down
    bool blocked_clock_press_ = false; ///< a press on the clock button that a box blocked was taken as its click
    bool clock_key_down_ = false;      ///< Space was taken for the clock: its release goes with it
};

// The one main screen: made and loaded on first use, its hooks installed.
twkmain& main_form();
// Whether main_form() has been made.
bool main_form_exists();
// Shows the main screen and runs its activation, as every screen does that hands back to it.
void show_main_screen();
