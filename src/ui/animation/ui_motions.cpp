/*
 * Moves, pulses, spins, scrolls and toggles UI objects with components that keep their own time
 * through Step, apart from the AutoAnimation clock. MoveXRepeat works in a routine and
 * CanvasToggledObjects on a toggle's change event; the others act in Update. The two scroll
 * components wait out a delay first, and AutoSnapScroll waits again after each snap.
 */
#include "ui/animation/ui_motions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "ui/canvas/scroll_snap_rect.h"

REFLECT(AutoScroll, Component, FIELD(delay), FIELD(scrollSpeed));
REFLECT(AutoSnapScroll, Component, FIELD(forwardDirection), FIELD(pingPong), FIELD(delay));
REFLECT(PulseAnimation, Component, FIELD(playOnce), FIELD(pulseDirationSec),
        FIELD(pulseIntervalSec), FIELD(pulseScaleMultiplier));
REFLECT(MoveXRepeat, Component, FIELD(target), FIELD(fromX), FIELD(toX), FIELD(duration),
        FIELD(repeat), FIELD(loopDelay), FIELD(playOnEnable), METHOD(Restart), METHOD(Stop));
REFLECT(AutoRotationLegacy, Component, FIELD(rotationZCoefficient));
REFLECT(CanvasToggledObjects, Component, FIELD(onPaths), FIELD(offPaths), FIELD(onEvent),
        FIELD(offEvent));

namespace {
float Step() {
  Runtime* rt = Runtime::Current();
  return rt ? static_cast<float>(rt->DeltaTime()) : 0;
}
}  // namespace

// --- PulseAnimation ---

void PulseAnimation::Awake() {
  // Every pulse returns to this scale; one set later by other code is overwritten in Update.
  if (auto* r = GetComponent<UiRect>()) baseScale_ = r->scale;
}

void PulseAnimation::Update() {
  auto* r = GetComponent<UiRect>();
  if (!r) return;
  float d = std::max(0.0f, pulseDirationSec), i = std::max(0.0f, pulseIntervalSec);
  float period = d + i;
  if (period == 0) {
    r->SetScale(baseScale_);
    return;
  }
  timer_ += Step();
  if (playOnce) {
    if (timer_ >= d) {
      r->SetScale(baseScale_);
      SetEnabled(false);
      return;
    }
  } else if (timer_ >= period) {
    timer_ -= period;
  }
  if (d > 0 && timer_ <= d) {
    // Half a sine wave: with 0.4 s and a multiplier of 1.2, the scale peaks at 1.2 times the base
    // at 0.2 s. The clamp removes the tiny negative sine that float rounding gives at the end.
    float f = std::clamp(std::sin(std::numbers::pi_v<float> * timer_ / d), 0.0f, 1.0f);
    r->SetScale(baseScale_ * (1 + f * (pulseScaleMultiplier - 1)));
  } else {
    r->SetScale(baseScale_);
  }
}

// --- MoveXRepeat ---

UiRect* MoveXRepeat::Target() {
  if (!target) target = GetComponent<UiRect>();
  return target.get();
}

void MoveXRepeat::SetX(float x) {
  if (UiRect* r = Target()) r->SetPos({x, r->Pos().y});
}

void MoveXRepeat::OnEnable() {
  if (playOnEnable) Restart();
}

void MoveXRepeat::OnDisable() {
  Stop();
}

void MoveXRepeat::Restart() {
  Stop();
  moving_ = true;
  StartRoutine(Move(++ticket_));
}

void MoveXRepeat::Stop() {
  // A finished run stays at toX; one still moving goes back to fromX.
  if (!moving_) return;
  SetX(fromX);
  ++ticket_;
  moving_ = false;
}

Routine MoveXRepeat::Move(uint64_t ticket) {
  do {
    if (loopDelay > 0) co_await Seconds{loopDelay};
    if (ticket != ticket_) co_return;
    SetX(fromX);
    // The minimum avoids dividing by zero and forces a wait in each round, without which a
    // repeating move of no duration would never give control back.
    float safe = std::max(duration, 0.0001f);
    float elapsed = 0;
    while (elapsed < safe) {
      co_await NextFrame{};
      // Restart or Stop may have run during the wait, and an outdated routine must not write x
      // again.
      if (ticket != ticket_) co_return;
      elapsed += Step();
      SetX(fromX + (toX - fromX) * std::clamp(elapsed / safe, 0.0f, 1.0f));
    }
    SetX(toX);
  } while (repeat && ticket == ticket_);
  // An outdated routine must not clear the flag of the run that replaced it.
  if (ticket == ticket_) moving_ = false;
}

// --- AutoRotationLegacy ---

void AutoRotationLegacy::Update() {
  if (auto* r = GetComponent<UiRect>()) {
    // Adding 360 keeps a backward turn positive: 2 degrees less 5 gives 357, not -3.
    r->SetRotation(std::fmod(r->rotation + rotationZCoefficient * Step() + 360.0f, 360.0f));
  }
}

// --- CanvasToggledObjects ---

void CanvasToggledObjects::Start() {
  for (const std::string& p : onPaths) {
    if (SceneObject* o = GameObject()->Find(p)) on.emplace_back(o);
  }
  for (const std::string& p : offPaths) {
    if (SceneObject* o = GameObject()->Find(p)) off.emplace_back(o);
  }
  if (auto* t = GetComponent<UiToggle>()) {
    t->changed += {this, &CanvasToggledObjects::Changed};
    // Applied by hand so the objects match the toggle before its first change.
    UpdateObjects(t->IsOn());
    FireEvents(t->IsOn());
  }
}

void CanvasToggledObjects::Changed(bool isOn) {
  UpdateObjects(isOn);
  FireEvents(isOn);
}

void CanvasToggledObjects::UpdateObjects(bool isOn) {
  for (const auto& o : on) {
    if (o) o->SetActive(isOn);
  }
  // Handled last, so an object in both lists follows `off`.
  for (const auto& o : off) {
    if (o) o->SetActive(!isOn);
  }
}

void CanvasToggledObjects::FireEvents(bool isOn) {
  const std::string& method = isOn ? onEvent : offEvent;
  if (!method.empty() && GameObject()) GameObject()->SendMessage(method);
}

// --- AutoScroll ---

void AutoScroll::Awake() {
  scrollRect_ = GetComponent<UiScrollRect>();
}

void AutoScroll::OnEnable() {
  timePassed_ = 0;
  countdownEnabled_ = true;
}

void AutoScroll::Update() {
  if (countdownEnabled_) {
    timePassed_ += Step();
    if (timePassed_ > delay) countdownEnabled_ = false;
  }
  if (!countdownEnabled_) {
    if (UiScrollRect* s = scrollRect_.get()) s->SetVelocity({scrollSpeed, scrollSpeed});
  }
}

// --- AutoSnapScroll ---

void AutoSnapScroll::Awake() {
  scrollSnapRect_ = GetComponent<ScrollSnapRect>();
  if (ScrollSnapRect* s = scrollSnapRect_.get()) {
    s->OnSnap += {this, [this] { countdownEnabled_ = true; }};
  }
  countdownEnabled_ = true;
}

// Turning round flips forwardDirection, so call this once per page turn. Of 3 pages, going forward
// from page 2 gives 1 with pingPong and 0 without; going back from page 0 gives 1 or 2.
int AutoSnapScroll::NextPage() {
  ScrollSnapRect* s = scrollSnapRect_.get();
  const int count = s ? s->PagesCount() : 0;
  int p = (s ? s->CurrentPage() : 0) + (forwardDirection ? 1 : -1);
  if (p >= count) {
    p = 0;
    if (pingPong) {
      forwardDirection = !forwardDirection;
      p = count - 2;
    }
  } else if (p < 0) {
    if (pingPong) {
      forwardDirection = !forwardDirection;
      p = 1;
    } else {
      p = count - 1;
    }
  }
  return p;
}

void AutoSnapScroll::Update() {
  if (!countdownEnabled_) return;
  timePassed_ += Step();
  if (timePassed_ <= delay) return;
  timePassed_ = 0;
  // Cleared before GoToPage, so an OnSnap raised during that call still starts the next countdown.
  countdownEnabled_ = false;
  if (ScrollSnapRect* s = scrollSnapRect_.get()) s->GoToPage(NextPage());
}
