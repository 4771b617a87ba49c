/*
 * Registers the screen with reflection as a ScreenController, with no fields or methods listed.
 */
#include "ui/screens/experiment_screen.h"

REFLECT(ExperimentScreen, ScreenController);
