// The home port's move and its price.
#include "office/home_port.h"

#include "core/globals.h"
#include "office/office_visit.h"
#include "simulation/payments.h"

// Prices a move by the ships in service and books it: the hometown changes only after the payment
// is done, and a refusal is charged without looking at that payment's result.
double home_port_cost(int32_t company) {
    return HOME_PORT_MOVE_BASE + HOME_PORT_MOVE_PER_SHIP * ships_in_service(company);
}

home_port_move move_home_port(int32_t company, int32_t harbour) {
    if (pay_amount(company, home_port_cost(company), 0) == PAYMENT_DONE) {
        g_companies.at(std::size_t(company)).hometown = harbour;
        return home_port_move::moved;
    }
    pay_amount(company, HOME_PORT_REFUSED_CHARGE, -1);
    return home_port_move::refused;
}
