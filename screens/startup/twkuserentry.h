// The player entry screen twkuserentry: each company's contract page and home-port page with the globe.
#pragma once

#include "screenkit/globe_view.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class picbuf_widget;

// Made on first use (userentry_form()), hidden when the main screen opens and shown again for a new game.
// Activation runs from Form_Activate, which show_user_entry() calls.
class twkuserentry : public QWidget {
    Q_OBJECT
public:
    explicit twkuserentry(QWidget* parent = nullptr);
    ~twkuserentry() override;

    // Public operations
    void clear_user();
    void do_pos_user();
    void show_town(picbuf_widget* picbuf_erde1, const QString& tname);
    // The wizard's hand-over: every harbour of the catalogue in List1, sorted by name, index as item data.
    void fill_harbour_list();

    // Handlers
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int16_t& cancel);
    void Option_comp_Click();
    void teg3dp1_Click();
    void teg3dp2_Click();
    // The globe and the harbour list (twkuserentry_globe.cpp)
    void List1_Click();
    void Picbuf_erde1_MouseDown(int button, int shift, float x, float y);
    void Picbuf_erde1_MouseMove(int button, int shift, float x, float y);
    void Picbuf_erde1_MouseUp(int button, int shift, float x, float y);

    // Form state
    int16_t entry_page = 0;
    int16_t cur_player = 0;
    globe_view globe;

    // Controls, by the game's names
    QLabel* Image_main = nullptr;
    QLabel* Label_player = nullptr;
    std::array<QGroupBox*, 2> Frame1{};
    QPushButton* teg3dp1 = nullptr;
    QPushButton* teg3dp2 = nullptr;
    std::array<QLabel*, 2> Label1{};
    std::array<QLineEdit*, 2> Text1{};
    QLabel* Label2 = nullptr;
    std::array<QRadioButton*, 2> Option_comp{};
    QLabel* Label3 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label_info = nullptr;
    QLabel* Label5 = nullptr;
    picbuf_widget* Picbuf_erde1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_controls();
    void connect_signals();
    void write_counter();
    void give_contract_page_the_keys();
    void enter_home_port_page();
    void confirm_contract();
    void confirm_home_port();
    void hand_over_to_main();
    // The globe (twkuserentry_globe.cpp)
    void draw_earth();
    void redraw_with_town();
    int32_t selected_harbour() const;
    // Selects the harbour in the list as a click on it does (description, globe); nothing for one not listed.
    void choose_harbour(int32_t harbour);

    bool handling_ = false; // continue or back is being handled
};

// The one player entry screen: made and loaded on first use.
twkuserentry& userentry_form();
// Shows the screen and runs its activation.
void show_user_entry();
