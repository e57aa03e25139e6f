// The options screen's pictures: its background and the states of its buttons, rows and switches.
#pragma once

#include "art_files.h"

#include <vector>

std::vector<named_picture> options_pictures();
