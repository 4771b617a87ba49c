// The small ticket widget of the event tiles and the out-of-tickets popup: either the count of
// tickets held against the free limit, or a countdown to the next free tickets, beside the
// drag or drift ticket picture.
#pragma once

#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class SceneObject;
class Timer;
class UiPicture;
class UiText;

class EventTicketsController : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> countWidget;  // the held / limit pair
  Ref<UiText> heldText, limitText;
  Ref<SceneObject> timerWidget;
  Ref<Timer> timer;
  Ref<UiPicture> ticketIcon;

  void InitWithTickets(int32_t held, bool drift, int32_t limit);
  // A countdown to `endTime` (server Unix seconds) that calls `onEnded` when it runs out.
  void InitWithTimer(int32_t endTime, bool drift, Callback<> onEnded);

 private:
  void SetIcon(bool drift);
};
