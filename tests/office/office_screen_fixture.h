// The office offscreen over the main screen: opened with the main screen's office button, boxes recorded.
#pragma once

#include "tests/main/main_fixture.h"

#include "screens/office/twkbuero.h"

class office_screen : public main_screen {
protected:
    void SetUp() override {
        main_screen::SetUp();
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        install_office_hooks();
    }
    void TearDown() override {
        buero_form().hide();
        delete &buero_form(); // every test starts from a newly made office
        if (main_form_exists())
            delete &main_form();
        main_screen::TearDown();
    }

    // The main screen's office button pressed for the first company.
    twkbuero& open_office_of_first(std::vector<float> draws = {}) {
        open();
        script_random(std::move(draws));
        install_office_hooks();
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            rec.calls << QStringLiteral("message ") + owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
        select(0);
        press(60, 130);
        return buero_form();
    }
    static QRect place(const QWidget* w) { return w->geometry(); }
    QString message(const char* key) { return QStringLiteral("message twkbuero: ") + text(key); }
};
