// An empty screen for trying out designer-made content: everything it shows is its template
// (`Screen-Experiment.yaml`). Development builds open it from the lobby's info panel.
#pragma once

#include "ui/screens/screen_controller.h"

class ExperimentScreen : public ScreenController {
  REFLECTED;
};
