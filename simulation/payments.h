// Company payments outside the day step's own bookings: penalties, fuel, purchases, repairs, tugs, fees.
#pragma once

#include <cstdint>

// Results of pay_amount.
constexpr int16_t PAYMENT_DONE = 0;
constexpr int16_t PAYMENT_REFUSED = 1;     // the cash does not cover the amount and no debt is allowed
constexpr int16_t PAYMENT_NO_COMPANY = -1; // company outside 0..7 (slot 8 never pays)

// Takes amount from the company's barvermoegen and adds it to its ausgaben. allow_debt is a truth value
// (callers pass -1): any value but 0 lets the cash go below 0. Shows nothing; the caller words a refusal.
int16_t pay_amount(int32_t company, double amount, int32_t allow_debt);
