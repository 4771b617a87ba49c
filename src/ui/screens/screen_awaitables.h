// Awaiting screens in a routine (see engine/runtime/awaitable.h):
//
//   auto* popup = uiManager->Open<MultiRewardPopupScreen>();
//   popup->Init(header, body, rewards, false);
//   co_await Closed(popup);          // true once it closed or was destroyed; false for null
//
// A screen that is destroyed without closing counts as closed, so a flow never waits for a
// screen that is gone. The alert's message box is awaited the same way.
#pragma once

#include <type_traits>

#include "engine/runtime/awaitable.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"

namespace screen_awaitables {
template <class Screen>
awaitable::Awaiter<> ClosedOf(Screen* screen) {
  auto signal = New<awaitable::Signal<>>();
  if (!screen) {
    signal->Drop();
    return {std::move(signal)};
  }
  auto holder = New<awaitable::Holder<>>(signal);
  screen->OnClosed += awaitable::SetterOf(holder);
  if constexpr (std::is_base_of_v<ScreenController, Screen>) {
    screen->OnDestroyed += awaitable::SetterOf(holder);
  }
  return {std::move(signal)};
}
}  // namespace screen_awaitables

inline awaitable::Awaiter<> Closed(ScreenController* screen) {
  return screen_awaitables::ClosedOf(screen);
}
inline awaitable::Awaiter<> Closed(Alert* alert) {
  return screen_awaitables::ClosedOf(alert);
}
