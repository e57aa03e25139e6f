// The office's ship pages: marketing, maintenance levels, ship mortgages, re-registration under a new name.
#include "screens/office/twkbuero.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "office/office_ships.h"
#include "platform/event_loop.h"
#include "screens/office/page_controls.h"
#include "screens/kit/name_entry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Places inside the pages.
namespace ship_layout {
// The position in this array is the number stored as the company's marketing choice, so the order
// must not change.
constexpr control_rect marketing_options[3] = {{24, 32, 233, 17}, {24, 64, 233, 17}, {24, 96, 233, 17}};
constexpr control_rect Label_marke1{24, 128, 241, 57};
constexpr control_rect Label_pop1{24, 200, 225, 17};
constexpr control_rect Command28{16, 240, 89, 25};
constexpr control_rect List_maint{16, 24, 105, 173};
// The five options are 24 apart, from 40 to 40 + 4 * 24 = 136. The last ends at 153, seven above
// label_mc, so a sixth would not fit.
constexpr control_rect maint_options[MAINT_LEVELS] = {
    {136, 40, 137, 17}, {136, 64, 137, 17}, {136, 88, 137, 17}, {136, 112, 137, 17}, {136, 136, 137, 17}};
constexpr control_rect label_mc{136, 160, 145, 33};
constexpr control_rect Label_maint0{16, 200, 265, 41};
// Lies over the right part of Label_maint0: both end at 281, with the texts aligned left below and
// right above.
constexpr control_rect Label_maint1{104, 200, 177, 41};
constexpr control_rect Command_maint_apply{144, 240, 137, 25};
constexpr control_rect Command29{16, 240, 89, 25};
// Mortgage and re-registration pages: the list left, its explanation right.
constexpr control_rect ship_list{10, 22, 120, 160};
// The list ends at 10 + 120 = 130; the explanation starts eight further right and ends at 279,
// like the price column on the re-registration page.
constexpr control_rect explanation{138, 22, 141, 160};
constexpr control_rect pay_all_place{10, 218, 113, 25};
constexpr control_rect Text_shipname{138, 22, 141, 21};
constexpr control_rect Label_pricelist0{10, 188, 150, 56};
constexpr control_rect Label_pricelist1{150, 188, 129, 56};
} // namespace ship_layout

const QString ZERO_AMOUNT = QStringLiteral("0");
// In the order of the levels: the index of a caption is the option's index and the value kept in a
// ship's maintlevel.
constexpr const char* MAINT_CAPTIONS[MAINT_LEVELS] = {"bu_maint2a", "bu_maint2b", "bu_maint2c", "bu_maint2d", "bu_maint2e"};
constexpr const char* MARKETING_CAPTIONS[3] = {"bu_marke1", "bu_marke2", "bu_marke3"};
// Slots index g_ships and start at 0, so -1 cannot be mistaken for a ship. It must be tested
// before it is used as an index.
constexpr int16_t NO_SHIP = -1;

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

// The ship of the list's selected entry, NO_SHIP when none is selected.
int16_t selected_ship(const QListWidget* list) {
    // In Qt the current item need not be a selected one, for instance after the selection is
    // cleared, so both are tested.
    const QListWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected())
        return NO_SHIP;
    // The slot comes from the entry's data and not from its row: row 0 may well carry slot 7. An
    // entry without data would read as slot 0, so lists used here must be filled by
    // fill_ship_list.
    return int16_t(item->data(Qt::UserRole).toInt());
}

// The company's ships by name, each with its slot; only those `wanted` accepts. Returns how many.
template <typename Wanted> int fill_ship_list(QListWidget* list, int32_t company, Wanted&& wanted) {
    // Clearing can drop a selection and so run the list's own handler with nothing selected; each
    // of those handlers has a branch for it.
    list->clear();
    int n = 0;
    for (const int32_t s : company_ships(company)) {
        if (!wanted(g_ships.at(std::size_t(s))))
            continue;
        auto* item = new QListWidgetItem(g_ships.at(std::size_t(s)).name1);
        // The slot keeps two ships of the same name apart.
        item->setData(Qt::UserRole, s);
        // The list takes ownership of the entry and deletes it at the next clear().
        list->addItem(item);
        ++n;
    }
    return n;
}
// The plain form, which takes every ship of the company.
int fill_ship_list(QListWidget* list, int32_t company) {
    return fill_ship_list(list, company, [](const ShipRecord&) { return true; });
}

} // namespace

// The page frames must exist first. The prefix ship_layout:: is needed wherever a rectangle has
// the name of a control, because the class member hides it.
void twkbuero::build_ship_pages() {
    using namespace ship_layout;
    for (int i = 0; i < 3; ++i)
        Option_marketing.at(std::size_t(i)) =
            page_option(Frame_marke, qPrintable(QStringLiteral("Option_marketing(%1)").arg(i)), marketing_options[i]);
    Label_marke1 = page_label(Frame_marke, "Label_marke1", ship_layout::Label_marke1, Qt::AlignLeft);
    Label_pop1 = page_label(Frame_marke, "Label_pop1", ship_layout::Label_pop1, Qt::AlignLeft);
    Command28 = page_button(Frame_marke, "Command28", ship_layout::Command28);

    List_maint = page_list(Frame_maint, "List_maint", ship_layout::List_maint, false);
    for (int i = 0; i < MAINT_LEVELS; ++i)
        Option_maint.at(std::size_t(i)) = page_option(Frame_maint, qPrintable(QStringLiteral("Option_maint(%1)").arg(i)),
                                                      ship_layout::maint_options[i]);
    label_mc = page_label(Frame_maint, "label_mc", ship_layout::label_mc, Qt::AlignLeft);
    Label_maint[0] = page_label(Frame_maint, "Label_maint(0)", Label_maint0, Qt::AlignLeft);
    Label_maint[1] = page_label(Frame_maint, "Label_maint(1)", Label_maint1, Qt::AlignRight);
    Command_maint_apply = page_button(Frame_maint, "Command_maint_apply", ship_layout::Command_maint_apply);
    Command29 = page_button(Frame_maint, "Command29", ship_layout::Command29);

    List_rm = page_list(Frame_rm, "List_rm", ship_list, true);
    Label_rm = page_label(Frame_rm, "Label_rm", explanation, Qt::AlignLeft);
    Text_rm = page_text_box(Frame_rm, "Text_rm", page_layout::amount_place, ZERO_AMOUNT);
    Command_rok = page_button(Frame_rm, "Command_rok", page_layout::action_place);
    Commandr_no = page_button(Frame_rm, "Commandr_no", page_layout::close_place);
    List_pm = page_list(Frame_paym, "List_pm", ship_list, true);
    Label_pmortg = page_label(Frame_paym, "Label_pmortg", explanation, Qt::AlignLeft);
    Text_paym = page_text_box(Frame_paym, "Text_paym", page_layout::amount_place, ZERO_AMOUNT);
    Command21 = page_button(Frame_paym, "Command21", pay_all_place);
    Command_payoffm = page_button(Frame_paym, "Command_payoffm", page_layout::action_place);
    Command_paynom = page_button(Frame_paym, "Command_paynom", page_layout::close_place);

    List_shipsrname = page_list(frame_shipname, "List_shipsrname", ship_list, true);
    Text_shipname = page_text_box(frame_shipname, "Text_shipname", ship_layout::Text_shipname);
    refuse_control_characters(Text_shipname);
    Label_pricelist_s[0] = page_label(frame_shipname, "Label_pricelist_s(0)", Label_pricelist0, Qt::AlignLeft);
    Label_pricelist_s[1] = page_label(frame_shipname, "Label_pricelist_s(1)", Label_pricelist1, Qt::AlignRight);
    Command_reganme = page_button(frame_shipname, "Command_reganme", page_layout::action_place);
    Command_return_sname = page_button(frame_shipname, "Command_return_sname", page_layout::close_place);
}

void twkbuero::connect_ship_pages() {
    connect(Command22, &QPushButton::clicked, this, &twkbuero::Command22_Click);
    // The index is captured by value: the loop variable is gone by the time a button is clicked.
    // clicked is not sent by setChecked, so opening the page does not store a choice.
    for (int16_t i = 0; i < 3; ++i)
        connect(Option_marketing.at(std::size_t(i)), &QRadioButton::clicked, this, [this, i] { Option_marketing_Click(i); });
    connect(Command28, &QPushButton::clicked, this, &twkbuero::Command28_Click);
    connect(Command24, &QPushButton::clicked, this, &twkbuero::Command24_Click);
    connect(List_maint, &QListWidget::itemSelectionChanged, this, &twkbuero::List_maint_Click);
    // Only a player's click is a choice: selecting an option in code stores nothing.
    for (int16_t i = 0; i < MAINT_LEVELS; ++i)
        connect(Option_maint.at(std::size_t(i)), &QRadioButton::clicked, this, [this, i] { Option_maint_Click(i); });
    connect(Command_maint_apply, &QPushButton::clicked, this, &twkbuero::Command_maint_apply_Click);
    connect(Command29, &QPushButton::clicked, this, &twkbuero::Command29_Click);
    connect(Command10, &QPushButton::clicked, this, &twkbuero::Command10_Click);
    connect(List_rm, &QListWidget::itemSelectionChanged, this, &twkbuero::List_rm_Click);
    connect(Command_rok, &QPushButton::clicked, this, &twkbuero::Command_rok_Click);
    connect(Commandr_no, &QPushButton::clicked, this, &twkbuero::Commandr_no_Click);
    connect(Command9, &QPushButton::clicked, this, &twkbuero::Command9_Click);
    connect(List_pm, &QListWidget::itemSelectionChanged, this, &twkbuero::List_pm_Click);
    connect(Command_payoffm, &QPushButton::clicked, this, &twkbuero::Command_payoffm_Click);
    connect(Command21, &QPushButton::clicked, this, &twkbuero::Command21_Click);
    connect(Command_paynom, &QPushButton::clicked, this, &twkbuero::Command_paynom_Click);
    connect(Command16, &QPushButton::clicked, this, &twkbuero::Command16_Click);
    connect(List_shipsrname, &QListWidget::itemSelectionChanged, this, &twkbuero::List_shipsrname_Click);
    connect(Command_reganme, &QPushButton::clicked, this, &twkbuero::Command_reganme_Click);
    connect(Command_return_sname, &QPushButton::clicked, this, &twkbuero::Command_return_sname_Click);
}

// The captions the layout sets; the pages' own texts come when they open.
void twkbuero::caption_ship_pages() {
    // The loop also reaches return buttons of the information pages, and Command_stat below is
    // theirs too. Those pages must be built before this runs, or the pointers are still null.
    const QString ret = text("bu_commandreturn");
    for (QPushButton* b : {Command28, Command29, Commandr_no, Command_paynom, Command_return_sname, Command_sh_close,
                           Command19, Command_retsh, Command_sclose})
        b->setText(ret);
    Command_payoffm->setText(text("bu_command_payoffm"));
    Command21->setText(text("bu_command21"));
    Command_rok->setText(text("bu_command_rok"));
    Command_reganme->setText(text("office2_rename"));
    Command_stat->setText(text("bu_command_stat"));
}

// ---- marketing ----

void twkbuero::Command22_Click() {
    framesweg();
    const CompanyRecord& c = g_companies.at(std::size_t(office_company));
    for (int i = 0; i < 3; ++i)
        Option_marketing.at(std::size_t(i))->setText(text(MARKETING_CAPTIONS[i]));
    // A stored value outside 0 to 2 selects nothing and leaves the options as they were; without
    // the check, at() would throw.
    if (c.marketing >= 0 && c.marketing < 3)
        Option_marketing.at(std::size_t(c.marketing))->setChecked(true);
    Label_marke1->setText(text("bu_marke4"));
    Label_pop1->setText(popularity_line(office_company));
    Frame_marke->setTitle(text("bu_command22"));
    show_page(Frame_marke);
}

// Nothing is charged now: the day step charges the campaign.
void twkbuero::Option_marketing_Click(int16_t Index) { g_companies.at(std::size_t(office_company)).marketing = Index; }

// There is nothing to confirm or undo here: the choice was stored at the click on the option.
void twkbuero::Command28_Click() { Frame_marke->hide(); }

// ---- maintenance ----

double twkbuero::show_maint(int16_t t_sidx, int16_t ri) {
    // The leading :: calls the free function; without it the name would mean this member, which
    // takes two arguments.
    const maintenance_quote q = ::show_maint(office_company, t_sidx, ri);
    show_columns(Label_maint, q.labels);
    label_mc->setText(q.condition);
    return q.cost;
}

void twkbuero::Command24_Click() {
    framesweg();
    Frame_maint->setTitle(text("bu_maint1"));
    Command_maint_apply->setText(text("bu_maint1all"));
    for (int i = 0; i < MAINT_LEVELS; ++i)
        Option_maint.at(std::size_t(i))->setText(text(MAINT_CAPTIONS[i]));
    List_maint->clear();
    // Removes the figures of the ship looked at last time, since no ship is selected when the page
    // opens.
    for (QLabel* l : {Label_maint[0], Label_maint[1], label_mc})
        l->clear();
    // Only shown: the default stays as stored, so the broker's question on a purchase is not changed by a look.
    const int32_t stored = g_companies.at(std::size_t(office_company)).maintainance;
    // The company's default counts from 1 and the options from 0: a stored 3 selects option 2.
    // Anything outside 1 to 5, such as 0, selects the last option, 4.
    const int32_t shown = stored >= 1 && stored <= MAINT_LEVELS ? stored - 1 : MAINT_LEVELS - 1;
    Option_maint.at(std::size_t(shown))->setChecked(true);
    fill_ship_list(List_maint, office_company);
    show_page(Frame_maint);
}

void twkbuero::List_maint_Click() {
    // Shows the selected ship's own level in place of the company's default and quotes its cost.
    // The returned cost is not stored, so going through the list changes no ship.
    const int16_t ship = selected_ship(List_maint);
    if (ship == NO_SHIP)
        return;
    guarded_statement([&] {
        const int32_t level = g_ships.at(std::size_t(ship)).maintlevel;
        maint_option_silent = 1;
        // A level out of range leaves the option as it was, but is still passed to the quote
        // below.
        if (level >= 0 && level < MAINT_LEVELS)
            Option_maint.at(std::size_t(level))->setChecked(true);
        maint_option_silent = 0;
        show_maint(ship, int16_t(level));
    });
    // Repeated in case the block above ends before its own reset. Left at 1, the flag would make
    // Option_maint_Click ignore every later click.
    maint_option_silent = 0;
}

void twkbuero::Option_maint_Click(int16_t Index) {
    if (maint_option_silent == 1)
        return;
    // The company's default is stored even when no ship is selected. It counts from 1, the ship's
    // level below from 0: option 2 gives a default of 3 and a maintlevel of 2.
    g_companies.at(std::size_t(office_company)).maintainance = Index + 1;
    const int16_t ship = selected_ship(List_maint);
    if (ship == NO_SHIP) {
        // Without a ship there is no cost to show, so old figures must not stay beside the new
        // choice.
        Label_maint[0]->clear();
        Label_maint[1]->clear();
        return;
    }
    guarded_statement([&] {
        g_ships.at(std::size_t(ship)).maintlevel = Index;
        // The level and its cost are stored together; changing one without the other would leave
        // the ship with the cost of another level.
        g_ships.at(std::size_t(ship)).maintcost = show_maint(ship, Index);
    });
}

void twkbuero::Command_maint_apply_Click() {
    // A local object this time, so it lasts until the method returns, through the whole loop.
    hourglass busy;
    do_events();
    // Starts one past the last option and keeps that value if none is checked. Command24_Click
    // checks one before it shows the page, so normally n ends between 0 and 4.
    int16_t n = MAINT_LEVELS;
    for (int16_t i = 0; i < MAINT_LEVELS; ++i)
        if (Option_maint.at(std::size_t(i))->isChecked()) {
            n = i;
            break;
        }
    // Goes through all the company's ships, whichever is selected in the list. do_events after
    // each lets its figures appear while the loop runs.
    for (const int32_t s : company_ships(office_company)) {
        set_ship_maintenance(s, n);
        show_maint(int16_t(s), n);
        do_events();
    }
    // The figures left over are those of the last ship handled, not a total, so they are removed.
    Label_maint[0]->clear();
    Label_maint[1]->clear();
}

void twkbuero::Command29_Click() { Frame_maint->hide(); }

// ---- mortgages ----

void twkbuero::Command10_Click() {
    framesweg();
    Label_rm->clear();
    // The number of entries decides: a company without ships gets the message, and no page is open
    // after framesweg.
    if (fill_ship_list(List_rm, office_company) > 0)
        show_page(Frame_rm);
    else
        show_office_message(QStringLiteral("bu_raiseinfo1"));
}

void twkbuero::List_rm_Click() {
    const int16_t ship = selected_ship(List_rm);
    // Set to 0 before anything else, so that no limit from the ship chosen before survives when
    // nothing is selected.
    mortgage_limit = 0;
    if (ship == NO_SHIP) {
        Label_rm->clear();
        return;
    }
    // An amount typed for the previous ship does not carry over to this one.
    Text_rm->setText(ZERO_AMOUNT);
    mortgage_limit = raisable_mortgage(ship);
    Label_rm->setText(raise_explanation(ship, mortgage_limit));
}

// No message confirms a raise: the panel shows the new cash. The limit is the selected ship's at this moment,
// never one worked out for a row chosen earlier.
void twkbuero::Command_rok_Click() {
    const int16_t ship = selected_ship(List_rm);
    // Stays 0 when no ship is selected. The call below is made all the same, with NO_SHIP, and its
    // answer brings the message.
    double limit = 0;
    if (ship != NO_SHIP)
        guarded_statement([&] { limit = raisable_mortgage(ship); });
    const page_answer answer = raise_mortgage(office_company, ship, parse_decimal(Text_rm->text()), limit);
    // A refusal keeps the page open with the amount as typed, so the player can correct it.
    if (!answer.booked) {
        show_office_message(answer.message);
        return;
    }
    Frame_rm->hide();
    show_binfo();
}

void twkbuero::Commandr_no_Click() { Frame_rm->hide(); }

void twkbuero::Command9_Click() {
    framesweg();
    Label_pmortg->clear();
    // Lists the ships that carry a mortgage: a hypowert of 0 is left out. If no ship is left, the
    // message takes the place of the page.
    if (fill_ship_list(List_pm, office_company, [](const ShipRecord& s) { return s.hypowert > 0; }) > 0)
        show_page(Frame_paym);
    else
        show_office_message(QStringLiteral("bu_mosor1"));
}

void twkbuero::List_pm_Click() {
    const int16_t ship = selected_ship(List_pm);
    // Returns without touching the labels; Command9_Click has already emptied the explanation
    // before it fills the list.
    if (ship == NO_SHIP)
        return;
    Text_paym->setText(ZERO_AMOUNT);
    Label_pmortg->setText(mortgage_explanation(ship));
}

void twkbuero::Command_payoffm_Click() {
    // The selection goes in unchecked and may be NO_SHIP; the answer's message covers either
    // outcome. The page closes just after a booking, once the panel shows the new figures.
    const page_answer answer = pay_off_mortgage(office_company, selected_ship(List_pm), parse_decimal(Text_paym->text()));
    show_office_message(answer.message);
    if (!answer.booked)
        return;
    show_binfo();
    Frame_paym->hide();
}

void twkbuero::Command21_Click() {
    // Same course as Command_payoffm_Click, but the amount box is not read: whatever is typed
    // there has no effect.
    const page_answer answer = pay_off_whole_mortgage(office_company, selected_ship(List_pm));
    show_office_message(answer.message);
    if (!answer.booked)
        return;
    show_binfo();
    Frame_paym->hide();
}

void twkbuero::Command_paynom_Click() { Frame_paym->hide(); }

// ---- re-registration ----

// Opens over whatever page is open.
void twkbuero::Command16_Click() {
    // Name and prices are emptied because no ship is selected yet; List_shipsrname_Click fills
    // them again.
    Text_shipname->clear();
    Label_pricelist_s[0]->clear();
    Label_pricelist_s[1]->clear();
    fill_ship_list(List_shipsrname, office_company);
    show_page(frame_shipname);
}

void twkbuero::List_shipsrname_Click() {
    // Emptied before the check, so that with no selection the box does not keep the name of the
    // ship chosen before.
    Text_shipname->clear();
    const int16_t ship = selected_ship(List_shipsrname);
    if (ship == NO_SHIP)
        return;
    // The present name is the starting point for editing. Confirming it unchanged does nothing,
    // see Command_reganme_Click.
    Text_shipname->setText(g_ships.at(std::size_t(ship)).name1);
    show_columns(Label_pricelist_s, registration_quote(gt_regfee(office_company, ship)));
}

void twkbuero::Command_reganme_Click() {
    const int16_t ship = selected_ship(List_shipsrname);
    if (ship == NO_SHIP) {
        // This hint appears in the price column's place, not in a message box.
        Label_pricelist_s[0]->setText(text("office2_sname_selfirst"));
        Label_pricelist_s[1]->clear();
        return;
    }
    // Spaces at both ends do not count: a name of spaces alone is treated as empty and the present
    // name is put back.
    const QString name = Text_shipname->text().trimmed();
    if (name.isEmpty()) {
        Text_shipname->setText(g_ships.at(std::size_t(ship)).name1);
        return;
    }
    // The entry's text is the ship's name from when the list was filled. Entering it again ends
    // here, before the fee is quoted or the ship re-registered. currentItem() cannot be null,
    // since selected_ship found a ship.
    if (name == List_shipsrname->currentItem()->text())
        return;
    show_columns(Label_pricelist_s, registration_quote(gt_regfee(office_company, ship)));
    // An empty text means the registration went through. A refusal leaves list, selection and
    // typed name as they are for another try.
    const QString refusal = reregister_ship(office_company, ship, name);
    if (!refusal.isEmpty()) {
        show_office_message(refusal);
        return;
    }
    // Filled again so that the new name appears. This also drops the selection, so a ship must be
    // chosen again before the next renaming.
    fill_ship_list(List_shipsrname, office_company);
    Label_pricelist_s[0]->setText(text("office2_sname_okreg"));
    Label_pricelist_s[1]->clear();
    Text_shipname->clear();
    // Brings the company panel up to date after the registration; the page itself stays open for
    // another ship.
    show_binfo();
    show_page(frame_shipname);
}

void twkbuero::Command_return_sname_Click() { frame_shipname->hide(); }
