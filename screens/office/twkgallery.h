// The harbour gallery twkgallery: the company's entries in every harbour with berths and limits, opened from the office.
#pragma once

#include "office/harbour_gallery.h"

#include <QWidget>

class QLabel;
class QPushButton;
class grid_view;

// Created on first use, then shown and hidden; the grid is rebuilt at every activation that is not skipped.
// It changes nothing in the game.
class twkgallery : public QWidget {
    Q_OBJECT
public:
    explicit twkgallery(QWidget* parent = nullptr);

    void do_posgallery();
    void show_hafeninfos() { gallery.show_hafeninfos(); }

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate() {}
    void Command1_Click();

    harbour_gallery gallery;
    QLabel* Image_main = nullptr;
    grid_view* VSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

twkgallery& gallery_form();
// The office's "Harbour Infos": the gallery shown and activated for g_cur_company.
void open_gallery();
