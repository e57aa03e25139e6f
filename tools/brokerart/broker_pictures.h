// The ship broker's pictures: the elevator, the building's floors, the offer panel, the invoice, the button states.
#pragma once

#include "art_files.h"

#include <vector>

std::vector<named_picture> broker_pictures();
