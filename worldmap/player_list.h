// The main screen's player list: this computer's companies and, in a network game, those of the others.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Item data of an entry: 0..8 a company of this computer (index into g_companies), -1 - u a company of
// network user u (index into g_net_users).
constexpr int32_t NO_LIST_INDEX = -1; ///< ListIndex of a list with nothing selected

// What fill_player_list reaches on the main screen: the list box List1, the player panel label
// Label_player and the check box Check_ships ("Show all ships"). twkmain implements it over its controls.
class player_panel {
public:
    virtual ~player_panel() = default;

    // List1
    virtual int32_t list_count() const = 0;
    virtual int32_t list_index() const = 0; ///< NO_LIST_INDEX when nothing is selected
    virtual int32_t item_data(int32_t index) const = 0;
    virtual void clear_list() = 0;
    virtual void add_item(const QString& text, int32_t item_data) = 0;
    virtual void set_list_index(int32_t index) = 0;

    // Label_player and Check_ships
    virtual void set_player_caption(const QString& caption) = 0;
    virtual void set_check_ships_enabled(bool enabled) = 0;
    virtual void set_check_ships_value(int16_t value) = 0; ///< 1 ticked, 0 not
};

// The panel held in memory: the engine's own until the main screen exists.
class player_panel_model : public player_panel {
public:
    struct entry {
        QString text;
        int32_t item_data = 0;
    };
    std::vector<entry> entries;
    int32_t selected = NO_LIST_INDEX;
    QString player_caption;
    bool check_ships_enabled = true;
    int16_t check_ships_value = 0;

    int32_t list_count() const override { return int32_t(entries.size()); }
    int32_t list_index() const override { return selected; }
    int32_t item_data(int32_t index) const override { return entries.at(std::size_t(index)).item_data; }
    void clear_list() override;
    void add_item(const QString& text, int32_t item_data) override { entries.push_back({text, item_data}); }
    void set_list_index(int32_t index) override;
    void set_player_caption(const QString& caption) override { player_caption = caption; }
    void set_check_ships_enabled(bool enabled) override { check_ships_enabled = enabled; }
    void set_check_ships_value(int16_t value) override { check_ships_value = value; }
};

// An entry's text for company i of this computer: its owner's name, "AI: " in front for a computer player.
QString player_entry_text(int32_t company);

// Refills the list, keeping the entry selected before by its item data; a list of one entry is selected.
// With at most one entry "Show all ships" is ticked and cannot be changed. Failing steps are skipped.
void fill_player_list(player_panel& list);
