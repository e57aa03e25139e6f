// The openers the screens registered for one another.
#include "screens/navigation.h"

screen_navigation g_navigation;

void clear_navigation() { g_navigation = screen_navigation{}; }
