// Company payments.
#include "simulation/payments.h"

#include "core/globals.h"

namespace {
// Charges a company's cash and books the expense in the same step.
constexpr int32_t LAST_PAYING_COMPANY = 7;
} // namespace

int16_t pay_amount(int32_t company, double amount, int32_t allow_debt) {
    if (company < 0 || company > LAST_PAYING_COMPANY)
        return PAYMENT_NO_COMPANY;
    CompanyRecord& c = g_companies.at(std::size_t(company));
    // Cash equal to the amount suffices: 500 pays 500, leaving 0.
    if (c.barvermoegen >= amount || allow_debt != 0) {
        c.barvermoegen -= amount;
        c.ausgaben += amount;
        return PAYMENT_DONE;
    }
    return PAYMENT_REFUSED;
}
