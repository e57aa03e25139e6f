// The broker's building offscreen on the data set's pictures: the small market in 2030, its company played by a
// person, message and question boxes that record what they were asked and set the flags the real boxes set.
#pragma once

#include "core/dialog_protocol.h"
#include "core/paths.h"
#include "core/slide.h"
#include "core/window_modes.h"
#include "screens/broker/twkshipbroker.h"
#include "tests/broker/broker_fixture.h"
#include "tests/support/qt_print.h"

#include <QLabel>
#include <QListWidget>

#include <memory>

class broker_screen : public broker_world {
protected:
    void SetUp() override {
        broker_world::SetUp();
        saved_folder_ = data_folder();
        set_data_folder(QStringLiteral(TWK_GAME_DIR));
        g_app_path = QStringLiteral(TWK_GAME_DIR "/");
        g_game_title = QStringLiteral("Tidewick QZT");
        set_window_geometry(768, 0);
        set_date(2030, 6, 1);
        noplayers = 1;
        CompanyRecord& c = g_companies.at(0);
        c.namereeder = QStringLiteral("Anna");
        c.aiplayer = 0;
        c.hometown = 0;
        c.barvermoegen = 50000000;
        g_cur_company = 0;

        // The real boxes set g_skip_activate; the next activation of the screen below only clears it.
        g_hooks.show_message = [this](const QString& owner, const QString& text) {
            g_skip_activate = 1;
            boxes << owner + QStringLiteral(": ") + text;
        };
        g_hooks.ask_yes_no = [this](const QString& question) {
            g_skip_activate = 1;
            questions << question;
            return answer;
        };
        form = std::make_unique<twkshipbroker>();
    }
    void TearDown() override {
        form.reset();
        free_slide();
        reset_text_table();
        set_data_folder(saved_folder_);
        broker_world::TearDown();
    }

    // The building as the main screen's broker button opens it.
    void enter() {
        form->reset_state3d();
        form->show();
        form->Form_Activate();
    }
    // The pointer at a logical pixel of the play area, as Image_main or Picture_fr2 report it.
    void point(int x, int y) { form->check_kr(float(x * 15), float(y * 15)); }
    // A press and release on the button under the pointer: the elevator's on Image_high, the floors' on Image_high2.
    void press(int x, int y) {
        point(x, y);
        if (form->kara_mode == KARA_ELEVATOR) {
            form->Image_high_MouseDown();
            form->Image_high_MouseUp();
        } else {
            form->Image_high2_MouseDown();
            form->Image_high2_MouseUp();
        }
    }
    // The elevator's button of a floor, pressed in its middle.
    void ride_to(int16_t floor) { press(250, 67 + (floor - 201) * 44 + 24); }
    // The offer floor's buttons and the invoice's.
    void press_buy() { press(300, 530); }
    void press_elevator_button() { press(80, 550); }
    void press_confirm() { press(300, 490); }
    void press_cancel() { press(300, 530); }

    // A ship type of the catalogue with what the floors and the slide read.
    static int32_t add_floor_type(const QString& name, const QString& ship_class, const QString& kind, double year,
                            double preis_max = 20000, int32_t stock = 4) {
        ShipTypeRecord t;
        t.schiffsname = name;
        t.kategorie_typ = ship_class;
        t.sub_typ = kind;
        t.bildinforeferenz = QStringLiteral("feeder_300");
        t.baujahr = year;
        t.preis_max = preis_max;
        t.max_geschw = 15;
        t.laenge = 150;
        t.breite = 22;
        t.tiefgang = 8;
        t.dwt = 12000;
        t.kw = 8000;
        t.treibstoffverbrauch = 180;
        t.bunkerkap = 900;
        t.betriebskosten = QStringLiteral("4000");
        t.delivertime = 120;
        t.statusreq = 2;
        t.maxshipavailable = stock;
        t.waterline = 45;
        return add_ship_type(t);
    }
    static int32_t add_own_ship(const QString& name, int32_t type, int32_t newly_bought = 0, double mortgage = 0) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.name1 = name;
        s.s_info_idx = type;
        s.ownerindex = 0;
        s.neukauft = newly_bought;
        s.schiffszustand = 0.9;
        s.hypowert = mortgage;
        s.ausgangsortidx = 0;
        return append_ship(s);
    }
    // The row of a list whose text is `text`; -1 when none.
    static int row_of(const QListWidget* list, const QString& text) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == text)
                return i;
        return -1;
    }
    static QString shown(const QString& text) {
        QString t = text;
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QString box(const char* key) const {
        return QStringLiteral("twkshipbroker: ") + get_text(QString::fromLatin1(key));
    }

    std::unique_ptr<twkshipbroker> form;
    QStringList questions;
    int16_t answer = 0;

private:
    QString saved_folder_;
};
