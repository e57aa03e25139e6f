// Sea incidents: the incident's text, the event popup or the log, the rats, and the manoeuvre out of danger.
#include "events/sea_events.h"

#include "screenkit/flic.h"
#include "core/formats.h"
#include "core/player_text.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "events/event_support.h"
#include "events/manoeuvre.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>

namespace {

// The popup's background picture (under images\) and film (under anim2021\, empty none) by kind 2..13.
struct incident_media {
    const char* picture;
    const char* video;
};
constexpr int32_t FIRST_KIND = EVENT_PIRATES;
constexpr int32_t LAST_KIND = EVENT_FIRE_AT_SEA;
constexpr std::array<incident_media, LAST_KIND - FIRST_KIND + 1> MEDIA{{
    {"event", "pirat1"},     // 2 pirates
    {"event", "krieg1"},     // 3 war zone
    {"rats", ""},            // 4 rats
    {"epid1", ""},           // 5 epidemic
    {"ice1", ""},            // 6 ice
    {"reef1", ""},           // 7 reef
    {"shoal1", ""},          // 8 shoal
    {"event", "emergency"},  // 9 rescue
    {"event", "bermuda1"},   // 10 Bermuda area
    {"event", "oilshp1"},    // 11 oil spill
    {"event", "fireshp2"},   // 12 fire
    {"event", "fireshp2"},   // 13 fire at sea
}};

const char* const RAT_ANIMATION = "\\egi\\ratte2.flc";
constexpr int32_t RAT_RISE_PIXELS = 200; // the rat runs along the bottom of the screen

// "main_event1a" and the ship's name, an empty line, then the incident's own sentence.
QString ship_incident(const ShipRecord& s, const QString& sentence) {
    return text_line("main_event1a", s.name1) + CRLF + CRLF + sentence;
}

QString incident_body(int32_t kind, const ShipRecord& s) {
    switch (kind) {
    case EVENT_PIRATES: {
        QString text = text_line("main_event2a", s.name1) + QLatin1Char(' ') + text_of("news_robbed1") +
                       QStringLiteral(".") + CRLF + CRLF + text_of("main_event3a");
        if (s.antipirateshield > 0)
            text += CRLF + text_of("fr_esco4");
        return text;
    }
    case EVENT_WAR:
        return text_line("main_event2a", s.name1) + QLatin1Char(' ') + text_of("main_event2c") + CRLF + CRLF +
               text_of("main_event2d") + QLatin1Char(' ') + CRLF + text_of("main_event2e") + CRLF +
               text_line("main_event2f", pattern_text(s.schiffszustand * 100, "#0.00") + QStringLiteral(" %"));
    case EVENT_RATS:
        return text_line("main_event2a", s.name1) + QLatin1Char(' ') + text_of("main_event_e2a2") + CRLF + CRLF +
               text_of("main_event2b");
    case EVENT_EPIDEMIC:
        return ship_incident(s, text_of("main_event1f"));
    case EVENT_ICE:
        return ship_incident(s, text_of("main_event1e"));
    case EVENT_REEF:
        return ship_incident(s, text_of("main_event1d"));
    case EVENT_SHOAL:
        return ship_incident(s, text_of("main_event1c"));
    case EVENT_RESCUE:
        return ship_incident(s, CRLF + QStringLiteral("There seems to be an emergency. Try to rescue the boat."));
    case EVENT_BERMUDA:
        return ship_incident(s, text_of("main_event1b"));
    case EVENT_OIL_SPILL:
        return ship_incident(s, text_of("main_event_oil1"));
    case EVENT_FIRE:
        return ship_incident(s, text_of("main_event_fire1"));
    default:
        return ship_incident(s, text_of("main_event_fire2"));
    }
}

// The sentence of the days an incident holds the ship when nobody steers it out.
QString delay_sentence(int32_t kind, int32_t days) {
    const QString lead = kind == EVENT_RESCUE ? text_of("ain_we1sha") : text_of("main_we1a");
    return CRLF + join_words({lead, count_words(days, QStringLiteral("main_we1b"))});
}

// The popup for a person, waited for; the log for the computer, which no box may stop.
void present(int32_t ship, int32_t owner, int32_t kind, const QString& text) {
    if (is_computer_owner(owner)) {
        if (owner >= 0 && owner < COMPANY_SLOTS)
            log_message(text, owner);
        return;
    }
    g_cur_ship = ship;
    wait_for_screen(g_hooks.events.show_twkevent, g_screen_busy);
    if (kind == EVENT_RATS) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int32_t height = screen ? screen->geometry().height() : 0;
        play_flic(0, height - RAT_RISE_PIXELS, g_app_path + QLatin1String(RAT_ANIMATION));
    }
}

} // namespace

void do_seaevent(int32_t ship, int32_t kind) {
    failure_record ignored;
    int32_t owner = -1;
    guarded(ignored, "owner", [&] { owner = ship_at(ship).ownerindex; });
    const bool computer = is_computer_owner(owner);
    const int32_t days = to_long(2 * draw() + 1);
    blink_ship(ship);
    g_event_picture = QStringLiteral("event");
    g_event_video.clear();
    g_event_text.clear();
    QString text;
    guarded(ignored, "head", [&] { text = company_cash_head(owner) + CRLF; });
    if (kind < FIRST_KIND || kind > LAST_KIND)
        return;
    const incident_media& media = MEDIA[std::size_t(kind - FIRST_KIND)];
    g_event_picture = QLatin1String(media.picture);
    g_event_video = QLatin1String(media.video);
    guarded(ignored, "body", [&] { text += incident_body(kind, ship_at(ship)); });
    const manoeuvre_way way = manoeuvre_for(kind, computer);
    if (way == manoeuvre_way::dice) {
        text += delay_sentence(kind, days);
        guarded(ignored, "delay", [&] { ship_at(ship).seezeit += days; });
    }
    g_event_text = text;
    guarded(ignored, "neukauft", [&] { ship_at(ship).neukauft = 0; });
    present(ship, owner, kind, text);
    if (!computer)
        steer_out(ship, owner, kind, way);
}
