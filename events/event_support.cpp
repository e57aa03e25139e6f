// What the sea events share.
#include "events/event_support.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/log_texts.h"

bool is_computer_owner(int32_t owner) {
    // The range test comes first: cast to std::size_t, an owner of -1 would become a huge index
    // for at().
    if (owner < 0 || owner >= COMPANY_SLOTS)
        return true;
    return g_companies.at(std::size_t(owner)).aiplayer != 0;
}

double draw() { return double(rnd()); }

// A value of 2.5 gives "2" and 3.5 gives "4".
QString whole_text(double value) { return QString::number(to_long(value)); }

QString pattern_text(double value, const char* pattern) { return format_value(value, QString::fromLatin1(pattern)); }

// Needs an owner inside the company slots.
QString company_cash_head(int32_t owner) {
    return join_lines(company_cash_lines(owner, g_companies.at(std::size_t(owner)).barvermoegen)) + CRLF;
}
