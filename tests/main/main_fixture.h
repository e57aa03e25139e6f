// The main screen on a small world: two companies, two harbours, English texts, hooks that record what they were asked.
#pragma once

#include "bench/reference/dib_fixture.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/settings.h"
#include "game/hour_tick.h"
#include "network/net_messages.h"
#include "screenkit/desktop.h"
#include "screenkit/dib_loading.h"
#include "screens/main/twkmain.h"
#include "simulation/clock.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/main_screen_world.h"
#include "tests/support/qt_print.h"

#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the main screen asked of the dialogs, the network and the other screens, in order.
struct main_recorder {
    QStringList calls;
    int16_t answer = 1; // what ask_yes_no answers
};

class main_screen : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        clear_hour_clock();
        use_shipped_data(settings_dir.filePath(QStringLiteral("settings.ini")));
        add_harbour(harbour_named(QStringLiteral("Hamburg")));
        add_harbour(harbour_named(QStringLiteral("Singapore")));
        add_company(0, QStringLiteral("Anna"), 0, 0);
        add_company(1, QStringLiteral("Ben"), 1, 1); // the computer's
        noplayers = 2;
        load_map_pictures();
        record_hooks();
    }
    void TearDown() override {
        form.reset();
        free_map_pictures();
        clear_hour_clock();
        clean_world::TearDown();
        reset_desktop_actions();
        set_settings_file({});
    }

    static HarbourRecord harbour_named(const QString& name) {
        HarbourRecord h;
        h.name = name;
        return h;
    }
    static void add_company(int c, const QString& owner, int32_t home, int32_t ai) {
        CompanyRecord& r = g_companies.at(std::size_t(c));
        r.namereeder = owner;
        r.companyname = owner + QStringLiteral(" Lines");
        r.hometown = home;
        r.barvermoegen = 1000000;
        r.statusreeder = 5;
        r.aiplayer = ai;
    }

    // The boxes close setting the skip flag, as the real ones do.
    void record_hooks() {
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            rec.calls << QStringLiteral("message ") + owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
        g_hooks.kit.show_warning = [this](const QString& title, const QString& text) {
            rec.calls << QStringLiteral("box ") + title + QStringLiteral(": ") + text +
                             (Timer_sim().isActive() ? QStringLiteral(" (clock running)") : QString());
        };
        g_hooks.kit.ask_yes_no = [this](const QString& q) {
            rec.calls << QStringLiteral("ask ") + q;
            g_skip_activate = 1;
            return rec.answer;
        };
        net_messages_tests().send_netmsg = [this](QString& text) { rec.calls << QStringLiteral("send ") + text; };
        net_messages_tests().send_netmsg_master = [this](QString& text) { rec.calls << QStringLiteral("master ") + text; };
        desktop().end_program = [this] { rec.calls << QStringLiteral("end"); };
    }
    void record(std::function<void()>& hook, const char* name) {
        hook = [this, name] { rec.calls << QString::fromUtf8(name); };
    }

    // The form as the game makes it: loaded, its hooks installed, shown and activated.
    twkmain& open() {
        form = std::make_unique<twkmain>();
        form->Form_Load();
        form->install_hooks();
        record_hooks(); // the dialogs stay recorded over whatever the form installed
        form->show();
        form->Form_Activate();
        rec.calls.clear(); // the activation's own requests are tested on their own
        return *form;
    }

    // Selects list entry `row` as the player would.
    void select(int row) { form->List1->setCurrentRow(row); }

    // The pointer moved to a logical pixel, in the twips Image_main reports.
    void point_at(int x, int y) { form->check_mn(float(x * 15), float(y * 15)); }
    // A press and release on the button under the pointer.
    void click() {
        form->Image_high_MouseDown(1, 0, 0, 0);
        form->Image_high_MouseUp(1, 0, 0, 0);
    }
    void press(int x, int y) {
        point_at(x, y);
        click();
    }

    QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

    QTemporaryDir settings_dir;
    std::unique_ptr<twkmain> form;
    main_recorder rec;
};
