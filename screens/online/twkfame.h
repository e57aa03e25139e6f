// The hall of fame twkfame: the names of fame\platinum.txt, 50 a page, with next, previous and exit buttons.
#pragma once

#include "online/hall_of_fame.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

// Created on first use (fame_form()), then shown over the main screen's place and hidden. Every activation
// reads the file again and shows the first page.
class twkfame : public QWidget {
    Q_OBJECT
public:
    explicit twkfame(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    // index 0..5; pressing shows the pressed picture (index + 3) over buttons 0..2
    void imgButton_MouseDown(int index);
    void imgButton_DblClick(int index);
    // x, y: the pointer within the button; only a release inside it acts
    void imgButton_MouseUp(int index, int x, int y);

    void reload_list(bool with_messages = true);
    void show_fame_page();

    fame_list fame_names;
    int32_t fame_page_start = 1;

    QLabel* Image_main = nullptr;
    std::array<QLabel*, 6> imgButton{};
    std::array<QLabel*, FAME_PAGE_ROWS> lblCount{};
    std::array<QLabel*, FAME_PAGE_ROWS> lblName{};

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place_controls();
};

twkfame& fame_form();
// What the main screen's hall-of-fame button does: the screen shown and activated.
void open_hall_of_fame();
