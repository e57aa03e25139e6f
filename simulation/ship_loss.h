// The loss of a ship: the sinking screen for every company, the cause and the loss in the log, reputation lowered.
#pragma once

#include <cstdint>

// Steps the day step calls

// The ship's valid became SHIP_LOST during its day (not in the Bermuda area): the sinking screen, waited
// for whoever owns the ship; the cause entry (g_loss_text unchanged, or the generic cause) and the loss
// entry in the log, with the cash at the time of the loss; 2 reputation points. Nothing is paid or charged.
void do_shiploss(int32_t ship);
