// The time left of a special offer on its tile or screen: hidden for an offer without an end,
// else a countdown to it that calls the caller back when it runs out. A component on the
// timer's object. Main thread only.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Timer;

class OfferTimer : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> TimerRoot;
  Ref<::Timer> Timer;

  void Init(const wire::SpecialOffer& offer, Callback<> onTimerEnded);
};
