// The office's picture, visit counter and business outlook.
#include "office/office_visit.h"

#include "core/codec.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/random.h"

#include <array>

namespace {

constexpr int16_t OFFICE_PICTURES = 4;
const std::array<const char*, OFFICE_PICTURES> PICTURES = {
    "\\images\\buero1", "\\images\\buero2", "\\images\\buero3", "\\images\\buero0"};

const QString CRLF = QStringLiteral("\r\n");

QString outlook_line(const char* key, const QString& value) {
    return get_text(QString::fromLatin1(key)) + QLatin1Char(' ') + value + CRLF;
}

} // namespace

int16_t office_picture_number(int32_t company, int16_t& edition_counter) {
    if (g_edition_brisane != 0) {
        ++edition_counter;
        if (edition_counter > OFFICE_PICTURES - 1)
            edition_counter = 0;
        return edition_counter;
    }
    // The owner's name is single-byte text in the save game: its first letter counts by that byte.
    const QByteArray first = encode_1252(g_companies.at(0).namereeder.left(1));
    const int32_t code = first.isEmpty() ? 0 : uint8_t(first.at(0));
    return int16_t((code + company) % OFFICE_PICTURES);
}

QString office_picture(int16_t number) { return QString::fromLatin1(PICTURES.at(std::size_t(number))); }

QString business_outlook(int32_t company) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    QString text;
    text += outlook_line("bu_ginfo1", c.companyname);
    text += outlook_line("bu_ginfo2", c.namereeder);
    text += outlook_line("bu_ginfo3", g_harbours.at(std::size_t(c.hometown)).name);
    text += outlook_line("bu_ginfo4", format_money(c.barvermoegen) + QStringLiteral(" USD"));
    // The counts keep the leading blank of their sign, so two blanks stand before them, as the outlook always read.
    text += outlook_line("bu_ginfo5", number_str(ships_in_service(company)));
    text += outlook_line("bu_ginfo6", number_str(c.statusreeder));
    return text;
}

void draw_buerozeit(int32_t company) {
    // Single precision throughout, as the draw is: r x 10 + 1, then to the nearest whole day.
    const float v = rnd() * 10.0f + 1.0f;
    g_companies.at(std::size_t(company)).buerozeit = to_long(double(v));
}
