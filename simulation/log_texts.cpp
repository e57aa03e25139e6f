// The pieces of the engine's log texts.
#include "simulation/log_texts.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"

#include <array>
#include <cstring>

namespace {
const CompanyRecord& company_at(int32_t company) { return g_companies.at(std::size_t(company)); }
} // namespace

// The key is widened on the stack and looked up in place: the harbour desk asks for dozens of texts at
// every computer player's decision, and a string made for each key was an allocation of its own.
QString text_of(const char* key) {
    constexpr std::size_t MOST_KEY_CHARS = 64;
    const std::size_t n = std::strlen(key);
    if (n > MOST_KEY_CHARS)
        return get_text(QString::fromLatin1(key));
    std::array<QChar, MOST_KEY_CHARS> wide;
    for (std::size_t i = 0; i < n; ++i)
        wide[i] = QLatin1Char(key[i]);
    return get_text(QString::fromRawData(wide.data(), qsizetype(n)));
}

QString text_line(const char* key, const QString& value) { return text_of(key) + QLatin1Char(' ') + value; }

QString usd(double amount) { return format_money(amount) + QStringLiteral(" USD"); }

QString join_lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

QStringList company_cash_lines(int32_t company, double cash) {
    return {text_line("company", company_at(company).companyname), text_line("money2", format_money(cash))};
}

QString owner_line(int32_t company) { return text_line("owner2", company_at(company).namereeder + QLatin1Char(',')); }
