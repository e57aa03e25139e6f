// Training runs: the lists of types and scenes, the type's description, the exercise with its wait and report.
#include "office/training.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/harbour_berths.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/player_text.h"
#include "core/records.h"
#include "core/random.h"
#include "platform/event_loop.h"
#include "platform/regular_file.h"

#include <QFile>

#include <array>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Compared with "at most", so a damage of exactly 0.01 still counts as slight.
constexpr double SLIGHT_COLLISION = 0.01;
constexpr double RADAR_TOUCH = 0.06;
constexpr float RADAR_HEAD_ON_SHARE = 0.2f;
// Handed to the simulator in place of the exercise number for all four open-sea exercises;
// open_sea_situation then tells them apart.
constexpr int16_t SCENARIO_OPEN_SEA = 2;

// These keys, 9995 to 9999, share one number range with the harbour indices in the scene list, so
// the harbour table must stay below 9995 entries for a key to be unambiguous.
struct fixed_scene {
    const char* text;
    int16_t key;
};
constexpr std::array<fixed_scene, 5> FIXED_SCENES = {{
    {"1-Easy Scene", SCENE_EASY},
    {"2-Training", SCENE_TRAINING},
    {"3-Training", SCENE_TRAINING2},
    {"4-Training", SCENE_NORM2},
    {"5-Lock Trainer", SCENE_LOCK},
}};

// The open-sea situation of exercises 2, 3, 5 and 6.
int16_t open_sea_situation(int16_t exercise) {
    switch (exercise) {
    case EXERCISE_ICEBERGS:
        return 2;
    case EXERCISE_RAFT:
        return 4;
    case EXERCISE_REEF:
        return 1;
    // Among the open-sea exercises this is EXERCISE_SHALLOWS; entering and leaving never ask, as
    // run_sim2d passes their scene instead.
    default:
        return 3;
    }
}

// Present when it can be opened for reading.
bool present(const QString& relative) {
    QFile f;
    // Only the opening matters; nothing is read, and the file closes again when f goes out of
    // scope.
    return open_regular_file(f, catalogue_path(relative), PICTURE_FILE_LIMIT);
}

QString top_view_mark(const QString& picture) {
    // A picture name that is no plain file name names no file of ours.
    if (!is_catalogue_file_name(picture + QStringLiteral(".png")))
        return QStringLiteral(" *");
    // The game's own folder is asked first, so a picture found both there and among the add-ons
    // gets no mark.
    if (present(QStringLiteral("harbors\\sim2d\\tships\\") + picture + QStringLiteral(".png")))
        return {};
    if (present(QStringLiteral("user_addons\\ships\\topview\\") + picture + QStringLiteral(".png")))
        return QStringLiteral(" +");
    if (g_edition_halvard != 0 &&
        present(QStringLiteral("halvard_adds\\user_addons\\ships\\topview\\") + picture + QStringLiteral(".png")))
        return QStringLiteral(" +");
    return QStringLiteral(" *");
}

// The mark of the first layout found; none found, no entry. The candidates end with town<n> and atown<n>;
// an add-on layout, when the harbour may have one, stands before them.
std::optional<QString> scene_mark(const HarbourRecord& h, int32_t index) {
    const QStringList candidates = harbour_layout_candidates(h.bildinfostadtnummer, index);
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        QFile f;
        if (!open_regular_file(f, candidates[i], TEXT_FILE_LIMIT))
            continue;
        // The kind is judged by the distance from the end, because the add-on candidate may be
        // absent. With three candidates index 0 is the add-on, 1 the town and 2 the arcade layout;
        // with two, index 0 is already the town.
        if (i == candidates.size() - 1)
            return QStringLiteral(" (arcade)");
        // An empty mark still lists the harbour, unlike the missing value below, which drops it
        // from the scenes.
        if (i == candidates.size() - 2)
            return QString();
        return QStringLiteral(" (addon)");
    }
    return std::nullopt;
}

// The subtype is tested before the category, so a CARGO type with subtype LINERS is described as a
// liner (bu_strain4) and never reaches the cargo test. A category that matches nothing is returned
// as it stands in the catalogue, untranslated.
QString class_text(const ShipTypeRecord& t) {
    const QString& sub = t.sub_typ;
    const QString& kind = t.kategorie_typ;
    if (sub == QLatin1String("TANKER"))
        return get_text(t.sonderschiff_frachtart == QLatin1String("liquified gas") ? QStringLiteral("bu_strain1")
                                                                                  : QStringLiteral("kara_tanker1"));
    if (sub == QLatin1String("LINERS"))
        return get_text(QStringLiteral("bu_strain4"));
    if (kind == QLatin1String("CARGO"))
        return get_text(sub == QLatin1String("CONTAINER") ? QStringLiteral("bu_strain2") : QStringLiteral("bu_strain3"));
    if (kind == QLatin1String("LINERS"))
        return get_text(QStringLiteral("bu_strain4"));
    if (kind == QLatin1String("SPECIAL"))
        return get_text(QStringLiteral("bu_strain5"));
    return kind;
}

// An unset hook means the simulator has no screen. This must be asked before run_sim2d, which
// calls do_setsim2d directly.
bool simulator_present(int16_t exercise) {
    return exercise == EXERCISE_RADAR ? bool(g_hooks.radar.show_twkradar) : bool(g_hooks.manoeuvre.do_setsim2d);
}

// The simulators run on their own timers: the waits below leave them their frame rate (platform/event_loop.h).

// The radar trainer over the office, the main screen hidden; the trainer hides itself at its end.
void run_radar() {
    // Set before the trainer is shown: if it were set afterwards, a trainer that had already ended
    // would have its cleared flag overwritten, and the loop below would never finish.
    g_radar_busy = 1;
    call_hook(g_hooks.radar.show_twkradar);
    do_events();
    call_hook(g_hooks.main.set_main_visible, false);
    while (g_radar_busy == 1)
        wait_moment();
}

void run_sim2d(int16_t exercise, int32_t slot, int32_t type, int32_t scene) {
    // Looked up before the busy flag is raised, so a type outside the table throws without leaving
    // g_sim2d_busy at 1.
    const double length = g_shiptypes.at(std::size_t(type)).laenge;
    const int16_t handling = useshipsim == 1 ? 2 : 1;
    // Drawn on every 2D run, harbour or open sea, so each run moves the shared generator on by at
    // least this one number.
    const double fog = rnd();
    g_sim2d_busy = 1;
    const bool harbour = exercise == EXERCISE_ENTER || exercise == EXERCISE_LEAVE;
    // Entering and leaving pass their own number with the scene key, which fits 16 bits even at
    // 9999; the others pass 2 and a situation, for example 2 and 1 for EXERCISE_REEF.
    g_hooks.manoeuvre.do_setsim2d(slot, harbour ? exercise : SCENARIO_OPEN_SEA,
                                  harbour ? int16_t(scene) : open_sea_situation(exercise), 0, length, handling, fog);
    while (g_sim2d_busy == 1) {
        do_events(3);
        wait_moment();
        do_events(3);
    }
}

} // namespace

std::vector<list_entry> training_type_entries() {
    std::vector<list_entry> entries;
    for (int32_t i = 0; i < ship_info_cnt; ++i) {
        const ShipTypeRecord& t = g_shiptypes.at(std::size_t(i));
        // The key is the index into g_shiptypes, so the choice still finds its type after the list
        // has been sorted by name.
        entries.push_back({t.schiffsname + top_view_mark(t.bildinforeferenz), i});
    }
    return entries;
}

std::vector<list_entry> training_scene_entries() {
    std::vector<list_entry> entries;
    for (const fixed_scene& s : FIXED_SCENES)
        entries.push_back({QString::fromLatin1(s.text), s.key});
    // Layout files are tried on disk for each harbour on every call, so the list follows add-ons
    // that come or go while the game runs.
    for (int32_t i = 0; i < glob_hafen_cnt; ++i) {
        const HarbourRecord& h = g_harbours.at(std::size_t(i));
        if (const std::optional<QString> mark = scene_mark(h, i))
            entries.push_back({h.name + *mark, i});
    }
    return entries;
}

// Not guarded: a type outside the table throws to the caller. The last line, the class, has no
// line break after it.
QString training_type_description(int32_t type) {
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
    QString text = QStringLiteral("w=") + format_value(t.breite, QStringLiteral("#0.0")) + QStringLiteral("m, l=") +
                   format_value(t.laenge, QStringLiteral("#0.0")) + QStringLiteral("m, ") +
                   get_text(QStringLiteral("k_built")) + QLatin1Char(' ') +
                   format_value(t.baujahr, QStringLiteral("#0")) + CRLF;
    text += QStringLiteral("dwt=") + count_text(t.dwt) + QLatin1Char('t');
    if (t.TEU > 0)
        text += QStringLiteral(", teu=") + count_text(t.TEU);
    return text + CRLF + class_text(t);
}

// Without damage the answer is main_radar4, and 0.05 gives main_radar3. From 0.06 on, a draw below
// 0.2 picks main_radar2 and any other main_radar1, so the same damage can give different reports.
QString radar_training_text(double damage) {
    if (damage == 0)
        return get_text(QStringLiteral("main_radar4"));
    if (damage < RADAR_TOUCH)
        return get_text(QStringLiteral("main_radar3"));
    return get_text(rnd() < RADAR_HEAD_ON_SHARE ? QStringLiteral("main_radar2") : QStringLiteral("main_radar1"));
}

QString sim2d_training_text(int16_t result, double damage) {
    switch (result) {
    case 0:
        return get_text(QStringLiteral("bu_train_res1"));
    case 1:
        return get_text(QStringLiteral("bu_train_res2"));
    case 2: {
        if (damage <= SLIGHT_COLLISION)
            return get_text(QStringLiteral("bu_train_res3"));
        // A fifth of the damage plus a small random part: damage 0.5 and a draw of 0.5 give 0.01 +
        // 0.1 = 0.11, reported as a condition of 89 per cent.
        const double wear = double(rnd()) * 0.02 + damage * 0.2;
        return get_text(QStringLiteral("en_msg1")) + CRLF + get_text(QStringLiteral("k2_shcond")) + QLatin1Char(' ') +
               format_value((1 - wear) * 100, QStringLiteral("#0.0")) + QStringLiteral(" %");
    }
    case 3:
        return get_text(QStringLiteral("bu_train_res4"));
    case 4:
        return get_text(QStringLiteral("bu_train_res5"));
    default:
        return {};
    }
}

int32_t take_training_ship(int32_t type, int32_t company) {
    const int32_t slot = prepare_scratch_ship();
    // The slot exists only once prepare_scratch_ship has returned, so the reference is taken after
    // it.
    ShipRecord& s = g_ships.at(std::size_t(slot));
    // Keeps the training ship out of counts that ask for SHIP_IN_SERVICE, such as the fleet
    // average in relative_performance.
    s.valid = SHIP_REMOVED;
    s.s_info_idx = type;
    s.ownerindex = company;
    s.name1 = TRAINING_SHIP_NAME;
    // The current ship stays on this slot after the run; run_training does not set it back.
    g_cur_ship = slot;
    return slot;
}

// Blocks until the simulator clears its busy flag, with events handled meanwhile. The range and
// the simulator are checked before the ship is taken, so a refused run leaves the scratch slot and
// g_cur_ship untouched.
QString run_training(int16_t exercise, int32_t type, int32_t scene, int32_t company) {
    if (exercise < 0 || exercise >= EXERCISE_COUNT)
        return {};
    if (!simulator_present(exercise))
        return get_text(QStringLiteral("bu_train_na"));
    const int32_t slot = take_training_ship(type, company);
    if (exercise == EXERCISE_RADAR) {
        run_radar();
        // The damage is a global read only after run_radar has returned, when the trainer has
        // finished with it.
        return radar_training_text(g_radar_damage);
    }
    run_sim2d(exercise, slot, type, scene);
    return sim2d_training_text(g_sim2d_result, g_sim2d_damage);
}
