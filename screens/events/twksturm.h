// The storm dialog twksturm: the storm report with the ship's cargo and fuel, a storm film with its sound, and the two choices.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class grid_view;
class mci_player;

// Shows do_stormreport's report (g_event_text) for g_cur_ship; "pass through" sets g_storm_choice 1,
// "sail round" 0, and either clears g_screen_busy and hides the dialog. Made on first use, then shown and hidden.
class twksturm : public QWidget {
    Q_OBJECT
public:
    explicit twksturm(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Command_durch_Click();
    void command_umfahren_Click();
    void MMControl1_Done(int16_t notify_code);
    void MMControl2_Done(int16_t notify_code);
    void VSFlexGrid1_Click();

    void playwetter(const QString& name);
    void playwettersound(const QString& name);
    // The fuel text of the dialog's ship into `text`; left alone while the dialog has no ship.
    void do_calcverbrauch3(QString& text);
    void do_posstu();

    int32_t sturm_ship = -1; ///< the ship of the latest activation, index into g_ships

    QLabel* Image_main = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label_event = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    QPushButton* Command_durch = nullptr;
    QPushButton* command_umfahren = nullptr;
    mci_player* MMControl1 = nullptr;
    mci_player* MMControl2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stop_media();
    void fill_cargo_grid();
};

// The dialog, made and loaded on first use.
twksturm& storm_form();
// What the engine's hook does: the dialog shown over the main screen and activated.
void open_storm_form();
