/*
 * Registers the screen for reflection and adds no behaviour.
 */
#include "events/holiday/xmas_event_intro_screen.h"

REFLECT(XmasEventIntroScreen, ScreenController);
