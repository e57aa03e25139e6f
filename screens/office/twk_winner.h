// The winner screen twk_winner: the final ranking of every company in the game beside the looping winner film.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class mci_player;

// Shown by the quit routine, which waits until OK hides it, and by the office's ranking without waiting.
// Each activation ranks the companies again and restarts the film.
class twk_winner : public QWidget {
    Q_OBJECT
public:
    explicit twk_winner(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void do_poswinner();
    void calc_winner();
    void playwinner();
    void Command1_Click();
    void MMControl1_Done(int16_t notify_code);

    QLabel* Image_main = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QWidget* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    mci_player* MMControl1 = nullptr;
    // The screens it took the place of, shown again when it closes; empty when the program ends after it.
    QList<QPointer<QWidget>> left_behind;

protected:
    void hideEvent(QHideEvent* event) override;
};

// The screen, made and loaded on first use.
twk_winner& winner_form();
// The screen shown and activated; returns when the player has closed it.
void show_winner_and_wait();
// Fills g_hooks.winner and registers the office's opener.
void install_winner_hooks();
