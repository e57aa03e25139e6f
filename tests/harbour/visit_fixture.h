// A harbour visit without a window: the freight world, the screen's notices and the dialogs recorded in order.
#pragma once

#include "harbour_fixture.h"

#include "core/random.h"
#include "simulation/ship_event_support.h"

#include <deque>
#include <stdexcept>

class visit_world : public harbour_world {
protected:
    QStringList calls;           ///< the screen's notices and the dialogs, in order
    std::deque<int16_t> answers; ///< what the questions and the offer dialog answer, in turn (then 0)
    QStringList log;             ///< dated log entries, as "company: text"

    void SetUp() override {
        harbour_world::SetUp();
        // The dialogs set the skip flag as they close, as the real boxes do.
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            messages << owner + ": " + text;
            calls << QStringLiteral("message");
            g_skip_activate = 1;
        };
        g_hooks.kit.ask_yes_no = [this](const QString& question) {
            calls << QStringLiteral("ask ") + question;
            g_skip_activate = 1;
            return next_answer();
        };
        g_hooks.kit.ask_smuggling_offer = [this] {
            calls << QStringLiteral("offer");
            return next_answer();
        };
        g_hooks.kit.add_message = [this](const QString& text, int32_t company) {
            log << QString::number(company) + ": " + text;
        };
        g_hooks.harbour.show_visit_wall = [this] { calls << QStringLiteral("wall"); };
        g_hooks.harbour.show_info12 = [this] { calls << QStringLiteral("board"); };
        g_hooks.harbour.setup_hafenwindows = [this] { calls << QStringLiteral("media"); };
        g_hooks.harbour.close_visit = [this](int16_t how) { calls << QStringLiteral("close %1").arg(how); };
    }

    int16_t next_answer() {
        if (answers.empty())
            return 0;
        const int16_t a = answers.front();
        answers.pop_front();
        return a;
    }

    // A ship of Ann's in Hamburg, handed to the screen by the port stay.
    int16_t ship_in_port(int32_t type = BOXER, int16_t owner = ANN, int16_t harbour = HAMBURG) {
        const int16_t s = add_ship(type, owner, harbour);
        g_cur_ship = s;
        g_harbour_visit_ready = 0;
        g_screen_busy = 1;
        return s;
    }
    // The fifteen numbers of the next activation.
    static void script_visit_numbers(const std::array<float, 15>& r) { script_random({r.begin(), r.end()}); }
    using number_set = std::vector<std::pair<int, float>>; ///< numbers 1..15 set; the others 0.5
    static std::array<float, 15> numbers(const number_set& set) {
        std::array<float, 15> r{};
        r.fill(0.5f);
        for (const auto& [i, v] : set)
            r.at(std::size_t(i - 1)) = v;
        return r;
    }
};
