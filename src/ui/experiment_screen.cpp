/*
 * Registers ExperimentScreen with reflection as a kind of ScreenController.
 */
#include "ui/experiment_screen.h"

REFLECT(ExperimentScreen, ScreenController);
