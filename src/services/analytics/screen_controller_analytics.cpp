// Every screen holds the analytics service, the UI manager and the system tools, which the
// screen framework only forward-declares: the framework sits below the analytics, so its
// constructor and destructor are made here.
#include "core/device/system_tools.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

ScreenController::ScreenController() = default;
ScreenController::~ScreenController() = default;
