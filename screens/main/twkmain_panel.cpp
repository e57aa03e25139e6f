// The player panel beside the player list: the selected company's cash, home port and status points, and its colour patch.
#include "screens/main/twkmain.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "platform/colour.h"
#include "worldmap/company_colour.h"
#include "worldmap/player_list.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

#include <stdexcept>

namespace {

constexpr int16_t OTHER_COMPUTERS_COLOUR = 9;
constexpr int32_t LOCAL_COMPANY_LAST = 7; // item data 0..7: a company of this computer
const QString REMOTE_BANKRUPT = QStringLiteral("-");
const QString CRLF = QStringLiteral("\r\n");

// The home harbour's name; a harbour outside the catalogue shows no name rather than ending the redraw.
QString harbour_name(int32_t harbour) {
    if (harbour < 0 || harbour >= glob_hafen_cnt || std::size_t(harbour) >= g_harbours.size())
        return QString();
    return g_harbours[std::size_t(harbour)].name;
}

// Two blanks between label and value are the panel's own layout, kept as players know it.
QString panel_text(double cash, int32_t harbour, int32_t status) {
    return get_text(QStringLiteral("money")) + CRLF + format_money(cash) + QStringLiteral(" USD") + CRLF +
           get_text(QStringLiteral("homeport")) + QStringLiteral("  ") + harbour_name(harbour) + CRLF +
           get_text(QStringLiteral("status")) + QStringLiteral("  ") + QString::number(status);
}

// The panel of a company another computer reports: the first of its participant's slots with the entry's
// owner name, in use or not; none gives an empty panel rather than stale values.
QString remote_panel_text(int32_t participant, const QString& owner) {
    if (participant < 0 || participant >= NET_USER_SLOTS)
        return QString();
    const NetUserRecord& user = g_net_users[std::size_t(participant)];
    for (int s = 0; s < REMOTE_COMPANIES_USED; ++s) {
        const RemoteCompanyRecord& slot = user.companies[std::size_t(s)];
        if (slot.owner != owner)
            continue;
        if (slot.company == REMOTE_BANKRUPT)
            return get_text(QStringLiteral("bankrupt"));
        return panel_text(slot.cash, slot.home_harbour, slot.status);
    }
    return QString();
}

void show_patch(QLabel* patch, game_colour colour) {
    QPalette p = patch->palette();
    p.setColor(QPalette::Window, QColor(colour_red(colour), colour_green(colour), colour_blue(colour)));
    patch->setPalette(p);
    patch->show();
}

// The player list, its panel and the all-ships box as the list filler reaches them. The item data of an
// entry travels with it as its user data.
class list1_panel : public player_panel {
public:
    explicit list1_panel(twkmain& form) : m_(form) {}

    int32_t list_count() const override { return m_.List1->count(); }
    int32_t list_index() const override {
        const QListWidgetItem* entry = m_.List1->currentItem();
        return entry && entry->isSelected() ? m_.List1->currentRow() : NO_LIST_INDEX;
    }
    int32_t item_data(int32_t index) const override { return entry(index).data(Qt::UserRole).toInt(); }
    void clear_list() override { m_.List1->clear(); }
    void add_item(const QString& text, int32_t item_data) override {
        auto* entry = new QListWidgetItem(text, m_.List1);
        entry->setData(Qt::UserRole, item_data);
    }
    // Selecting by code runs List1_Click as a click does.
    void set_list_index(int32_t index) override {
        if (index < NO_LIST_INDEX || index >= list_count())
            throw std::out_of_range("list index");
        m_.List1->setCurrentRow(index);
    }
    void set_player_caption(const QString& caption) override { m_.Label_player->setText(caption); }
    void set_check_ships_enabled(bool enabled) override { m_.Check_ships->setEnabled(enabled); }
    void set_check_ships_value(int16_t value) override { m_.Check_ships->setChecked(value == 1); }

private:
    const QListWidgetItem& entry(int32_t index) const {
        const QListWidgetItem* e = m_.List1->item(index);
        if (!e)
            throw std::out_of_range("list index");
        return *e;
    }
    twkmain& m_;
};

} // namespace

void twkmain::get_rgbuser(int16_t art, int32_t& r, int32_t& g, int32_t& b) { ::get_rgbuser(art, r, g, b); }

int32_t twkmain::get_coloruser(int16_t art) { return int32_t(::get_coloruser(art)); }

void twkmain::fill_list1() {
    list1_panel panel(*this);
    fill_player_list(panel);
}

bool twkmain::selected_company(int32_t& item_data) const {
    const QListWidgetItem* entry = List1->currentItem();
    if (!entry || !entry->isSelected())
        return false;
    item_data = entry->data(Qt::UserRole).toInt();
    return true;
}

void twkmain::refresh_userinfo() {
    int32_t d = 0;
    if (!selected_company(d))
        return;
    QString text;
    if (d >= 0 && d <= LOCAL_COMPANY_LAST) {
        show_patch(Picture_color, get_coloruser(int16_t(d + 1)));
        const CompanyRecord& c = g_companies[std::size_t(d)];
        text = c.pleite == 1 ? get_text(QStringLiteral("bankrupt"))
                             : panel_text(c.barvermoegen, c.hometown, c.statusreeder);
    } else {
        show_patch(Picture_color, get_coloruser(OTHER_COMPUTERS_COLOUR));
        text = remote_panel_text(-d - 1, List1->currentItem()->text().mid(2));
    }
    Label_player->setText(text);
}

void twkmain::List1_Click() {
    int32_t d = 0;
    if (!selected_company(d))
        return;
    refresh_userinfo();
    draw_map(1);
}
