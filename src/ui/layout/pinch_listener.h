// A two-finger pinch on an object as start, update and finish events: the finger (or mouse)
// that pressed the object is one end; the other is the first other touch, or, with left Alt
// held, the captured point mirrored through the object's centre (a pinch with one mouse).
// Updates carry half the change of the two ends' distance per axis since the start; the
// finish carries the last update's. Main thread only.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/runtime/delegate.h"
#include "engine/ui/ui_events.h"

class PinchListener : public UiEventHandler {
  REFLECTED;

 public:
  bool IsPinching = false;
  Event<> OnStarted;
  Event<glm::vec2> OnUpdate;
  Event<glm::vec2> OnFinished;

  std::optional<int> CapturedPointer() const { return capturedPointer_; }
  std::optional<glm::vec2> InitialDiff() const { return initialDiff_; }
  std::optional<glm::vec2> Delta() const { return delta_; }

  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  void Update() override;

 private:
  // Positions are the input's screen pixels, y up.
  std::optional<glm::vec2> CapturedPosition() const;
  glm::vec2 ScreenCenter() const;
  void Drop();

  std::optional<int> capturedPointer_;
  std::optional<glm::vec2> initialDiff_, delta_;
};
