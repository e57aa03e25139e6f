// Every label, box and tip the game's forms make shows its text as written: a name or line from outside the game
// holding markup never lays out text nor loads a file. Only the labels listed as the game's own rich texts differ.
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
#include "tests/support/event_steps.h"
#include "tests/support/main_screen_world.h"
#include "tests/support/qt_print.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <functional>

namespace {

QString place_of(const QWidget* w) { return w->window()->objectName() + QLatin1Char('/') + w->objectName(); }

// A tip that Qt reads as rich text unless it is plain text escaped for it.
bool tip_reads_markup(const QString& tip) {
    if (tip.isEmpty() || !Qt::mightBeRichText(tip))
        return false;
    return Qt::convertFromPlainText(QTextDocumentFragment::fromHtml(tip).toPlainText()) != tip;
}

// What under `root` (itself included) would read markup: a label or box not in plain text but for the listed
// rich labels, a text editor that takes rich text, a tip of a control or of an entry of a list or grid.
QStringList reading_markup(QWidget* root) {
    QStringList found;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        const QString where = place_of(w);
        if (const auto* label = qobject_cast<QLabel*>(w);
            label && label->textFormat() != Qt::PlainText && !kit_controls::RICH_TEXT_LABELS.contains(where))
            found << where + QStringLiteral(" label");
        if (const auto* box = qobject_cast<QMessageBox*>(w); box && box->textFormat() != Qt::PlainText)
            found << where + QStringLiteral(" box");
        if (qobject_cast<QTextEdit*>(w))
            found << where + QStringLiteral(" rich text editor");
        if (tip_reads_markup(w->toolTip()))
            found << where + QStringLiteral(" tip");
        if (const auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel& m = *view->model();
            for (int r = 0; r < m.rowCount(); ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    if (tip_reads_markup(m.data(m.index(r, c), Qt::ToolTipRole).toString()))
                        found << where + QStringLiteral(" entry tip %1,%2").arg(r).arg(c);
        }
    }
    return found;
}

class plain_text : public clean_world {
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

// The box open now, once one is: walked, its text read, and closed by the Escape key as the player closes it.
struct open_box {
    QStringList markup;
    QString text;
    bool seen = false;
    void when_shown() {
        when([] { return QApplication::activeModalWidget() != nullptr; },
             [this] {
                 QWidget* box = QApplication::activeModalWidget();
                 seen = true;
                 markup = reading_markup(box);
                 for (const QLabel* l : box->findChildren<QLabel*>())
                     if (!l->text().isEmpty())
                         text += l->text();
                 QTest::keyClick(box, Qt::Key_Escape);
             });
    }
};

} // namespace

// Every form of the game, made as the game makes it: no label, box or tip on any of them reads markup.
TEST_F(plain_text, no_form_of_the_game_reads_markup_but_its_listed_rich_texts) {
    const std::function<QWidget*()> forms[] = {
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
    int labels = 0;
    for (const auto& make : forms) {
        QWidget* form = make();
        ASSERT_NE(form, nullptr);
        labels += int(form->findChildren<QLabel*>().size());
        EXPECT_EQ(reading_markup(form), QStringList()) << form->objectName().toStdString();
    }
    EXPECT_GT(labels, 100) << "the forms hold their labels";
}

// The platform's boxes and the line asked for show a text holding markup as written.
TEST_F(plain_text, the_boxes_show_markup_as_written) {
    const QString text = QStringLiteral("<h1>Bob</h1><img src=/nowhere/picture.png> &amp; <b>bold</b>");
    const std::function<void()> shows[] = {
        [&] { show_plain_message(text); },
        [&] { show_warning(QStringLiteral("Warning"), text); },
        [&] { show_plain_box(int(QMessageBox::Critical), QStringLiteral("Update"), text); },
        [&] { ask_plain_line(nullptr, QStringLiteral("Alias name"), text); },
    };
    for (const auto& show : shows) {
        open_box box;
        box.when_shown();
        show();
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.markup, QStringList());
        EXPECT_EQ(box.text, text);
    }
}
