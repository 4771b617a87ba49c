#pragma once

class ScreenController;

// Screens whose close has begun and whose fade-out still runs. A screen is marked when its
// close starts and stays marked until it is destroyed.
namespace screen_closing {
void Mark(ScreenController* screen);
bool IsClosing(const ScreenController* screen);
}  // namespace screen_closing
