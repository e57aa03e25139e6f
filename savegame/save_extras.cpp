// The save file's elements for an exact continuation: written after the harbours, read when present.
#include "savegame/save_extras.h"

#include "core/globals.h"
#include "core/random.h"
#include "savegame/save_format.h"
#include "savegame/save_reader.h"
#include "savegame/save_state.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"

#include <charconv>
#include <system_error>

namespace {

const QString WEATHER_KEY = QStringLiteral("weathercells");
const QString RANDOM_KEY = QStringLiteral("rndstate");
const QString FUEL_KEY = QStringLiteral("ailastfuelprice");
const QString YEAR_KEY = QStringLiteral("lastyear");
const QString MONTH_KEY = QStringLiteral("lastmonth");
const QString OFFERS_KEY = QStringLiteral("exactoffers");
const QString DAILY_KEY = QStringLiteral("dailyrandom");
constexpr int32_t DAILY_START_MAX = 100;

// A list item that comes back bit for bit (files of earlier versions wrote 17 digits here in Qt's form).
QString exact(double v) { return format_list_real(v) + QLatin1Char(';'); }

// A plain number as the writer makes it, read without the locale machinery of toDouble (the file holds
// thousands); anything else as toDouble reads it.
bool plain_number(const QString& field, double& v) {
    char buffer[40];
    const qsizetype n = field.size();
    if (n == 0 || n > qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = field[i].unicode();
        if (c >= 0x80)
            return false;
        buffer[i] = char(c);
    }
    const auto r = std::from_chars(buffer, buffer + n, v);
    return r.ec == std::errc() && r.ptr == buffer + n;
}

double exact_value(const QString& what, const QString& field, value_range range) {
    double v = 0;
    if (!plain_number(field, v)) {
        bool ok = false;
        v = field.toDouble(&ok);
        if (!ok)
            throw bad_save_file(value_reason(what, field));
    }
    return checked_value(what, v, range);
}

// The fields of an exact list, each followed by ";".
QStringList exact_fields(const QString& list) {
    QStringList fields = list.split(QLatin1Char(';'));
    if (!fields.isEmpty())
        fields.removeLast(); // the empty text after the last ";"
    return fields;
}

QString exact_offers(int32_t k, const HarbourRecord& h) {
    QString items;
    for (int32_t j = 1; j <= h.o_frachtcodes.count(); ++j)
        items += exact(h.o_frachtteu.item(j)) + exact(h.o_frachtlimit.item(j)) + exact(h.o_frachtmindays.item(j));
    return make_xml_text_indexed(OFFERS_KEY, k, items);
}

// Today's random table, which scatters the map's storm markers: its start, then positions 1..199.
QString daily_random_text(const daily_random_table& table) {
    QString items = format_list_long(table.start) + QLatin1Char(';');
    for (const double v : table.values)
        items += exact(v);
    return make_xml_text(DAILY_KEY, items);
}

void read_daily_random(const save_text& all) {
    const QStringList fields = exact_fields(all.text(DAILY_KEY));
    if (fields.size() != 1 + DAILY_RANDOM_LAST)
        throw bad_save_file(damaged_reason(DAILY_KEY));
    daily_random_table table;
    table.start = int16_t(exact_value(DAILY_KEY, fields[0], {0, DAILY_START_MAX}));
    for (int i = 0; i < DAILY_RANDOM_LAST; ++i) {
        const double v = exact_value(DAILY_KEY, fields[i + 1], {0, 1});
        if (v >= 1)
            throw bad_save_file(value_reason(DAILY_KEY, fields[i + 1]));
        table.values[std::size_t(i)] = v;
    }
    set_daily_random(table);
}

} // namespace

QString build_save_extras(const save_state& st) {
    QString data = make_xml_long(SAVE_ESCAPED_KEY, 1);
    QString cells;
    for (const auto& band : st.weather)
        for (const int16_t cell : band)
            cells += format_list_long(cell) + QLatin1Char(';');
    data += make_xml_text(WEATHER_KEY, cells);
    data += make_xml_text(RANDOM_KEY, QString::fromStdString(st.random));
    data += make_xml_text(FUEL_KEY, exact(st.ai_fuel_price));
    data += daily_random_text(st.daily_random);
    data += make_xml_long(YEAR_KEY, st.last_year);
    data += make_xml_long(MONTH_KEY, st.last_month);
    for (int32_t k = 0; k < st.glob_hafen_cnt && k < int32_t(st.harbours.size()); ++k)
        if (st.harbours[std::size_t(k)].o_frachtcodes.count() > 0)
            data += exact_offers(k, st.harbours[std::size_t(k)]);
    return data;
}

void read_exact_offers(const save_text& all, int32_t saved_index, HarbourRecord& harbour, int32_t count) {
    const QString key = OFFERS_KEY + QString::number(saved_index);
    if (!all.has(key))
        return;
    const QStringList fields = exact_fields(all.text(key));
    if (fields.size() != 3 * count)
        throw bad_save_file(damaged_reason(key));
    const int32_t first = harbour.o_frachtcodes.count() - count + 1;
    for (int32_t m = 0; m < count; ++m) {
        const int32_t j = first + m;
        harbour.o_frachtteu.item(j) = exact_value(key, fields[3 * m], {-1e9, 1e9});
        harbour.o_frachtlimit.item(j) = exact_value(key, fields[3 * m + 1], {-1e7, 1e7});
        harbour.o_frachtmindays.item(j) = exact_value(key, fields[3 * m + 2], {-1e7, 1e7});
    }
}

void read_save_extras(const save_text& all) {
    if (all.has(WEATHER_KEY)) {
        const QStringList cells = exact_fields(all.text(WEATHER_KEY));
        if (cells.size() != WEATHER_BANDS * WEATHER_SECTORS)
            throw bad_save_file(damaged_reason(WEATHER_KEY));
        weather_grid grid{};
        for (int b = 0; b < WEATHER_BANDS; ++b)
            for (int s = 0; s < WEATHER_SECTORS; ++s)
                grid[std::size_t(b)][std::size_t(s)] =
                    int16_t(exact_value(WEATHER_KEY, cells[b * WEATHER_SECTORS + s], {0, WEATHER_MAX}));
        set_current_weather(grid);
    }
    if (all.has(FUEL_KEY)) {
        const QStringList price = exact_fields(all.text(FUEL_KEY));
        if (price.size() != 1)
            throw bad_save_file(damaged_reason(FUEL_KEY));
        ai_last_fuel_price() = exact_value(FUEL_KEY, price[0], {0, 1e9});
    }
    if (all.has(DAILY_KEY))
        read_daily_random(all);
    if (all.has(YEAR_KEY))
        g_last_year = int16_t(all.whole(YEAR_KEY, {0, 9999}));
    if (all.has(MONTH_KEY))
        g_last_month = int16_t(all.whole(MONTH_KEY, {0, 12}));
    if (all.has(RANDOM_KEY) && !restore_random_state(unescape_save_text(all.text(RANDOM_KEY)).toStdString()))
        throw bad_save_file(damaged_reason(RANDOM_KEY));
}
