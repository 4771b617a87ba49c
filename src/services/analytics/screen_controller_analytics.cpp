// Every screen holds the analytics service, which the screen framework only forward-declares:
// the framework sits below the analytics, so its constructor and destructor are made here.
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/screens/screen_controller.h"

ScreenController::ScreenController() = default;
ScreenController::~ScreenController() = default;
