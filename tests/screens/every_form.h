// Every form of the game, made as the game makes it (the kept forms taken, made on first use; the others made anew),
// on the shipped data set; the forms a test made go with it.
#pragma once

#include "core/settings.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/entry/twkauslauf.h"
#include "screens/entry/twkeinlauf.h"
#include "screens/events/twkevent.h"
#include "screens/events/twksturm.h"
#include "screens/events/twkunter.h"
#include "screens/harbour/twkfreight.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/named_control.h"
#include "screens/kit/twkabout.h"
#include "screens/kit/twkchoice.h"
#include "screens/kit/twkmessage.h"
#include "screens/kit/twkschmugg.h"
#include "screens/main/twkmain.h"
#include "screens/manoeuvre/twksim2d.h"
#include "screens/network/frm_chat.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkgallery.h"
#include "screens/office/twkpleite.h"
#include "screens/office/twkscheduler.h"
#include "screens/office/twkworld.h"
#include "screens/online/frmonlineupdate.h"
#include "screens/online/twk_highscore.h"
#include "screens/online/twkfame.h"
#include "screens/savegame/twksaveload.h"
#include "screens/simulators/twkradar.h"
#include "screens/startup/twkintro1.h"
#include "screens/startup/twkoptions.h"
#include "screens/startup/twkstart1.h"
#include "screens/startup/twkuserentry.h"
#include "screens/stock/twkboerse.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/main_screen_world.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <vector>

inline const std::vector<std::function<QWidget*()>>& every_form() {
    static const std::vector<std::function<QWidget*()>> forms = {
        [] { return &main_form(); },        [] { return &intro_form(); },       [] { return &userentry_form(); },
        [] { return &options_screen(); },   [] { return new twkstart1; },       [] { return &message_form(); },
        [] { return &choice_form(); },      [] { return &about_form(); },       [] { return &smuggling_form(); },
        [] { return &chat_form(); },        [] { return &radar_form(); },       [] { return &sim2d_form(); },
        [] { return &storm_form(); },       [] { return &event_form(); },       [] { return &sinking_form(); },
        [] { return &fame_form(); },        [] { return &highscore_form(); },   [] { return new frmOnlineUpdate; },
        [] { return &broker_form(); },      [] { return &pleite_form(); },      [] { return &world_form(); },
        [] { return &winner_form(); },      [] { return &buero_form(); },       [] { return &scheduler_form(); },
        [] { return &gallery_form(); },     [] { return &auslauf_form(); },     [] { return &einlauf_form(); },
        [] { return &saveload_form(); },    [] { return &boerse_form(); },      [] { return &freight_form(); },
    };
    return forms;
}

class every_form_test : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        use_shipped_data(settings_dir.filePath(QStringLiteral("settings.ini")));
        for (QWidget* w : QApplication::topLevelWidgets())
            before << w;
    }
    void TearDown() override {
        // The forms made here go, so that the next test makes its own; a window another one owns goes with it.
        // The chat window stays: it is made once for the whole run.
        QList<QPointer<QWidget>> made;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before.contains(w) && w != &chat_form())
                made << w;
        for (const QPointer<QWidget>& w : made)
            delete w.data();
        set_settings_file({});
        clean_world::TearDown();
    }

    QTemporaryDir settings_dir;
    QSet<QWidget*> before;
};
