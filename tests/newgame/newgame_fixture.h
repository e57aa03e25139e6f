// A clean world for the new-game tests: own settings and folders, the English texts, a few harbours, captured messages.
#pragma once

#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "savegame/save_in_flight.h"

#include <QDir>
#include <cstdlib>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

class newgame_test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        set_settings_file(temp.filePath(QStringLiteral("settings.ini")));
        reset();
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        g_app_path = temp.path() + QLatin1Char('/');
        set_data_folder(temp.path());
        set_user_data_folder(temp.path());
        // The boxes close setting the skip flag, as the real ones do.
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            messages << owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
        g_hooks.kit.ask_yes_no = [this](const QString& question) {
            questions << question;
            g_skip_activate = 1;
            return answer;
        };
    }
    void TearDown() override {
        reset();
        reset_text_table();
        set_settings_file({});
        set_data_folder({});
        set_user_data_folder({});
    }

    static void reset() {
        // An autosave still being written is told to this test's hooks, not the next test's.
        wait_for_save_in_flight();
        // The main screen lives on between tests, but its map view is dropped with the globals: free it here, after
        // its picture buffer lets go, as quitting does.
        call_hook(g_hooks.main.detach_map_view);
        std::free(reinterpret_cast<void*>(g_map_view));
        g_map_view = 0;
        clear_hooks();
        init_game_globals();
        script_random({});
        reseed_random(DEFAULT_RANDOM_SEED);
    }

    // A harbour appended to the catalogue with its running-cost and tax rates; returns its index.
    static int32_t add_harbour(const QString& name, double prozwirksam, double einkommensteuer, double x = 0,
                               double y = 0) {
        make_room_for_record(g_harbours, glob_hafen_cnt, g_harbours_capacity);
        HarbourRecord& h = g_harbours.at(std::size_t(glob_hafen_cnt));
        h.name = name;
        h.prozwirksam = prozwirksam;
        h.einkommensteuer = einkommensteuer;
        h.x = x;
        h.y = y;
        return glob_hafen_cnt++;
    }
    static int32_t add_ship_type(const QString& name, int32_t on_market) {
        make_room_for_record(g_shiptypes, ship_info_cnt, g_shiptypes_capacity);
        ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship_info_cnt));
        t.schiffsname = name;
        t.maxshipavailable = on_market;
        return ship_info_cnt++;
    }

    QTemporaryDir temp;
    QStringList messages;  // "owner: text" of every message box
    QStringList questions; // every yes/no question
    int16_t answer = 1;    // the answer the questions get
};
