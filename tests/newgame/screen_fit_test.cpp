// Every text of the screens on the way into a game fits its box, and every form has the main screen's size, in
// both window modes, with the fonts the game installs.
#include "screen_fixture.h"

#include "screens/broker/twkshipbroker.h"
#include "screens/kit/form_size.h"
#include "screens/kit/running_copy.h"
#include "screens/main/twkmain.h"
#include "screens/navigation.h"
#include "screens/office/twkbuero.h"
#include "screens/savegame/twksaveload.h"
#include "screens/startup/twkoptions.h"
#include "screens/startup/twkstart1.h"
#include "screens/stock/twkboerse.h"
#include "simulation/clock.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The rectangle a label's text takes inside the label, in the label's coordinates.
QRect label_text_rect(const QLabel& label, QRect& room) {
    // The room is what the label's frame and its own margin leave on all four sides. The caller
    // gets it back to compare with the text's size.
    room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics fm(label.font());
    // A carriage return would be measured as a character of its own, so line ends are reduced to
    // the line feed.
    const QString text = QString(label.text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int flags = int(label.alignment());
    if (label.wordWrap())
        flags |= Qt::TextWordWrap;
    // The height is practically unlimited, so the result is the height the text really wants.
    // Wrapped text is held to the room's width and shows its overflow as extra height, or as extra
    // width when a single word is too long; unwrapped text shows it as width.
    const QRect needed = fm.boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)), flags, text);
    // Only the measured size is used. The measured position belongs to the tall rectangle, where
    // vertically centred text would lie thousands of pixels down, so the text is aligned anew
    // inside the real room.
    return QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed.size(), room);
}

// Removes an ampersand that no other follows: "&Load" becomes "Load", and "A&&B" keeps one and
// becomes "A&B", as the button paints it.
QString without_mnemonic(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

// Labels, check boxes, radio buttons and push buttons shown on the form whose text does not fit, and shown labels
// whose texts run into one another; one line each.
QStringList crowded_texts(const QWidget& form) {
    QStringList found;
    // The text rectangles are kept in the form's coordinates, so labels with different parents can
    // be compared after the loop.
    std::vector<std::pair<const QLabel*, QRect>> shown_labels;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        // Visibility is asked relative to the form, so the answer holds even when the form itself
        // is not on screen. Controls of hidden pages are left out, since their texts may share a
        // place with those of the page shown.
        if (!w->isVisibleTo(&form) || w->width() <= 0)
            continue;
        const QString where = form.objectName() + QLatin1Char('.') + w->objectName();
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            // Font metrics know plain text only: tags would be counted as letters, and a picture
            // has no text to measure.
            if (label->text().isEmpty() || !label->pixmap().isNull() || Qt::mightBeRichText(label->text()))
                continue;
            QRect room;
            const QRect text = label_text_rect(*label, room);
            if (text.width() > room.width() || text.height() > room.height())
                found << QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                             .arg(where, label->text().left(40))
                             .arg(text.width())
                             .arg(text.height())
                             .arg(room.width())
                             .arg(room.height());
            // The text is clipped to its room before it is compared with its neighbours. A label
            // that is too small is thus reported for its own size and not a second time for the
            // part that sticks out.
            shown_labels.emplace_back(label, text.intersected(room).translated(label->mapTo(&form, QPoint(0, 0))));
            continue;
        }
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        if (!button || button->text().trimmed().isEmpty())
            continue;
        const QFontMetrics fm(button->font());
        const int text_width = fm.horizontalAdvance(without_mnemonic(button->text()));
        // Only the width of a button is checked. A push button needs its text and the frame on
        // both sides, so a text of 80 with a frame of 2 needs 84; its size hint would add the
        // style's padding and ask for too much. Other kinds of button are passed over.
        int needed = 0;
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
            needed = button->sizeHint().width(); // indicator, spacing and text
        else if (qobject_cast<const QPushButton*>(w))
            needed = text_width + 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        else
            continue;
        if (needed > w->width())
            found << QStringLiteral("%1 \"%2\": needs %3, has %4").arg(where, button->text()).arg(needed).arg(w->width());
    }
    // The inner loop starts after the outer one's label, so each pair is compared once and no
    // label with itself.
    for (std::size_t i = 0; i < shown_labels.size(); ++i)
        for (std::size_t j = i + 1; j < shown_labels.size(); ++j)
            if (shown_labels[i].second.intersects(shown_labels[j].second))
                found << QStringLiteral("%1.%2 and %3 run into each other")
                             .arg(form.objectName(), shown_labels[i].first->objectName(), shown_labels[j].first->objectName());
    return found;
}

class screen_fit : public whole_way_test {
protected:
    void TearDown() override {
        // The base tear-down still reaches for the main, wizard and entry forms to hide them, so
        // they can be deleted only after it.
        whole_way_test::TearDown();
        // The forms are kept for a run and sized once, when made: the other window mode's test makes its own.
        for (QWidget* form : std::initializer_list<QWidget*>{&main_form(), &intro_form(), &userentry_form(), &buero_form(),
                                                             &boerse_form(), &broker_form(), &options_screen(),
                                                             &saveload_form()})
            delete form;
    }

    void check(const QWidget& form, const QString& step) {
        // A crowded form is reported without ending the walk, so one run lists the faults of every
        // screen it reaches.
        const QStringList crowded = crowded_texts(form);
        EXPECT_TRUE(crowded.isEmpty()) << step.toStdString() << ":\n  " << crowded.join(QStringLiteral("\n  ")).toStdString();
    }

    // The harbours whose country, population and currency lines are the widest in the description's font.
    static std::vector<QString> widest_descriptions(const QFont& font) {
        const QFontMetrics fm(font);
        std::vector<QString> names;
        // Each field is measured over all harbours by itself, giving up to three different names.
        // One harbour may win more than once and is then checked again.
        for (auto field : {&HarbourRecord::land, &HarbourRecord::einwohner, &HarbourRecord::landwaehrung_name}) {
            // Starting below zero lets even an empty text of width 0 win, so a name is found
            // whenever there is a harbour. On a tie the earlier harbour stays.
            int best = -1;
            QString name;
            for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
                const HarbourRecord& r = g_harbours.at(std::size_t(h));
                const int w = fm.horizontalAdvance(r.*field);
                if (w > best) {
                    best = w;
                    name = r.name;
                }
            }
            names.push_back(name);
        }
        return names;
    }

    // The start, the wizard's pages, the player entry with its widest harbour descriptions, the main screen.
    void walk(bool full_screen) {
        const QString mode = full_screen ? QStringLiteral("full screen") : QStringLiteral("window");
        twkstart1 start;
        start.copy_server_name = QStringLiteral("twk-fit-test-%1").arg(QCoreApplication::applicationPid());
        start.Form_Load();
        // The start-up screen is checked before the click, because the click takes the player on
        // to the wizard.
        check(start, mode + QStringLiteral(", start-up"));
        (full_screen ? start.teg3dp2 : start.teg3dp1)->click();
        // The fixture set the count to 0, so more than 100 harbours shows that the game's data set
        // has been loaded by now. The widest descriptions below mean little without it.
        ASSERT_GT(glob_hafen_cnt, 100);

        twkIntro1& wizard = intro_form();
        ASSERT_TRUE(wizard.isVisible());
        // The page number is asserted before each click, so a click that fails to turn the page
        // stops the walk here instead of checking the same page twice.
        for (int page = 0; page <= 4; ++page) {
            ASSERT_EQ(wizard.wizard_page, page);
            check(wizard, mode + QStringLiteral(", wizard page %1").arg(page));
            // The second option stands for two companies, which is why two are signed below before
            // the main screen is expected.
            if (page == 4)
                wizard.Option4[1]->setChecked(true);
            wizard.teg3dp1->click();
        }

        twkuserentry& entry = userentry_form();
        ASSERT_TRUE(entry.isVisible());
        check(entry, mode + QStringLiteral(", player entry contract"));
        entry.Text1[0]->setText(QStringLiteral("Anna"));
        entry.Text1[1]->setText(QStringLiteral("Blue Star Line"));
        // The first click accepts the names and leads to the list of home ports; a second one,
        // further down, accepts the port.
        entry.teg3dp1->click();
        // The font is taken from the description label itself, so the widths are compared in the
        // font the player sees.
        for (const QString& port : widest_descriptions(entry.Label_info->font())) {
            const QList<QListWidgetItem*> found = entry.List1->findItems(port, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << port.toStdString();
            // Choosing a port fills in its description, so the form has to be checked anew for
            // each one.
            entry.List1->setCurrentItem(found.first());
            check(entry, mode + QStringLiteral(", player entry, ") + port);
        }
        for (const QString& port : {QStringLiteral("Port Said"), QStringLiteral("Singapore")}) {
            const QList<QListWidgetItem*> found = entry.List1->findItems(port, Qt::MatchExactly);
            // These two ports are extra samples and may be absent from the data, while the widest
            // ones come from the catalogue and must be in the list.
            if (found.isEmpty())
                continue;
            entry.List1->setCurrentItem(found.first());
            check(entry, mode + QStringLiteral(", player entry, ") + port);
        }
        // The sizes are noted here and compared once the main screen is up. Hidden forms keep
        // their geometry, so the wizard and the start-up screen can still be asked.
        const QSize entry_size = entry.frameGeometry().size();
        const QSize wizard_size = wizard.frameGeometry().size();
        const QSize start_size = start.frameGeometry().size();
        entry.teg3dp1->click();
        entry.Text1[0]->setText(QStringLiteral("HAL"));
        entry.Text1[1]->setText(QStringLiteral("Grey Funnel"));
        // The second company is played by the computer.
        entry.Option_comp[1]->setChecked(true);
        entry.teg3dp1->click();
        const QList<QListWidgetItem*> rotterdam = entry.List1->findItems(QStringLiteral("Rotterdam"), Qt::MatchExactly);
        ASSERT_FALSE(rotterdam.isEmpty());
        entry.List1->setCurrentItem(rotterdam.first());
        // This accepts the port of the second and last company, so the entry ends and the main
        // screen follows.
        entry.teg3dp1->click();

        twkmain& main = main_form();
        ASSERT_TRUE(main.isVisible());
        check(main, mode + QStringLiteral(", main screen"));
        const QSize main_size = main.frameGeometry().size();
        if (!full_screen) { // the full-screen start hides the start-up window for good before it sizes it
            EXPECT_EQ(start_size, main_size) << mode.toStdString();
        }
        EXPECT_EQ(wizard_size, main_size) << mode.toStdString();
        EXPECT_EQ(entry_size, main_size) << mode.toStdString();

        // The screens the main screen opens, for the first company.
        g_cur_company = 0;
        saveload_request save;
        save.name_box_shown = true;
        save.name = QStringLiteral("untitled");
        save.title = get_text(QStringLiteral("save1"));
        save.action = get_text(QStringLiteral("save2"));
        // Each entry opens its screen only when called, so the forms come up one after another in
        // the loop. The reference wrapper is needed because a lambda without a declared return
        // type would return the form by value, and a widget can't be copied.
        const std::vector<std::pair<const char*, std::function<QWidget&()>>> opened = {
            {"office", [] { open_office(); return std::ref<QWidget>(buero_form()); }},
            {"stock exchange", [] { open_stock_exchange(); return std::ref<QWidget>(boerse_form()); }},
            {"ship broker", [] { open_broker(); return std::ref<QWidget>(broker_form()); }},
            {"options", [] { open_options_screen(); return std::ref<QWidget>(options_screen()); }},
            {"save", [&] { open_saveload(save); return std::ref<QWidget>(saveload_form()); }},
        };
        for (const auto& [name, open] : opened) {
            QWidget& form = open();
            check(form, mode + QStringLiteral(", ") + QString::fromLatin1(name));
            EXPECT_EQ(form.frameGeometry().size(), main_size) << name << ", " << mode.toStdString();
            form.hide();
        }
        main.hide();
    }
};

} // namespace

TEST_F(screen_fit, every_text_fits_and_every_form_is_the_main_screens_size_in_a_window) { walk(false); }

// The forms take their size when they are made, so this run depends on the tear-down having
// deleted those of the window run.
TEST_F(screen_fit, every_text_fits_and_every_form_is_the_main_screens_size_full_screen) { walk(true); }
