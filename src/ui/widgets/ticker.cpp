/*
 * Runs one banner through closed, opening, idle and closing. Show fills in the content and starts
 * a Slide routine, whose end calls Shown; Update then counts the idle time down and calls Close,
 * which slides back and ends in Hidden. The routines share ticket_: raising it makes an earlier
 * slide give up at its next step, so a slide can be cut off at any moment. The band's position and
 * the banner's x follow the screen on top, while the banner's y belongs to the slide.
 */
#include "ui/widgets/ticker.h"

#include <algorithm>

#include "core/input/input_wrapper.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

REFLECT(Ticker, Component, FIELD(showDuration), FIELD(idleDuration), FIELD(hideDuration),
        FIELD(slideDistance), FIELD(banner), FIELD(icon), FIELD(iconBackground), FIELD(headerLabel),
        FIELD(messageLabel), FIELD(counterLabel), FIELD(counter), METHOD(Close),
        METHOD(CloseImmidiate));
REFLECT(TickerPlace, Component, FIELD(under));

namespace {
// What a finished Slide leads to; passed as an int because the class declaration does not know
// this enum.
enum Next { kToIdle, kToClosed };

float Smooth(float t) {
  return t * t * (3 - 2 * t);
}
}  // namespace

void Ticker::Awake() {
  if (banner) restY_ = banner->Pos().y;
  if (Runtime* rt = Runtime::Current()) rt->scene_loaded += {this, &Ticker::OnSceneLoaded};
}

void Ticker::OnDestroy() {
  if (Runtime* rt = Runtime::Current()) rt->scene_loaded.RemoveOwner(this);
}

void Ticker::Place(float offset) {
  // A positive offset lifts the banner above its resting height, since y grows downwards; 0 puts
  // it at rest.
  if (banner) banner->SetPos({banner->Pos().x, restY_ - offset});
}

// The banner's band spans its parent, so the banner's horizontal position is its offset from
// the parent's middle.
ScreenController* Ticker::ScreenOnTop() const {
  return DependencyInjector::Has<UIManager>()
             ? DependencyInjector::Resolve<UIManager>()->ActiveScreen()
             : nullptr;
}

bool Ticker::PlaceIsStale() const {
  ScreenController* screen = ScreenOnTop();
  // The stored pointer is only compared, never followed, so it need not outlive its screen.
  if (screen != placedFor_) return true;
  return screen && screen->GameObject() &&
         screen->GameObject()->ActiveInHierarchy() != placedForShown_;
}

void Ticker::TakeTheScreensPlace() {
  if (!banner) return;
  float x = 0;
  ScreenController* screen = ScreenOnTop();
  placedFor_ = screen;
  placedForShown_ = screen && screen->GameObject() && screen->GameObject()->ActiveInHierarchy();
  TickerPlace* place = screen && screen->GameObject()
                           ? screen->GameObject()->GetComponentInChildren<TickerPlace>()
                           : nullptr;
  UiRect* band = GetComponent<UiRect>();
  UiRect* parent = band ? band->ParentRect() : nullptr;
  // Taken once, because the band is moved below and its later position may already be that of some
  // place.
  if (band && !bandY_) bandY_ = band->Pos().y;
  float y = bandY_.value_or(0);
  if (place && parent) {
    if (UiRect* r = place->GetComponent<UiRect>()) {
      // The layout is rebuilt first so that the rectangles read next are current. With bandY_ 60
      // and the parent's top at 0, a place ending at 140 puts the band at 140, and one ending at
      // 40 leaves it at 60.
      if (UiCanvas* canvas = r->Canvas()) canvas->Rebuild();
      x = r->WorldRect().Center().x - parent->WorldRect().Center().x;
      // The band hangs from its parent's top edge.
      if (place->under) y = std::max(y, r->WorldRect().y1 - parent->WorldRect().y0);
    }
  }
  if (band) band->SetPos({band->Pos().x, y});
  banner->SetPos({x, banner->Pos().y});
}

void Ticker::Show(const TickerConfig& config) {
  // A banner that is sliding is left alone and the new content is dropped; one that is idle is
  // replaced and slides in afresh.
  if (Animating()) return;
  TakeTheScreensPlace();
  auto show = [](Component* c, bool on) {
    if (c && c->GameObject()) c->GameObject()->SetActive(on);
  };
  auto badge = [this](bool on) {
    if (counter) {
      counter->SetActive(on);
    } else if (counterLabel && counterLabel->GameObject()) {
      counterLabel->GameObject()->SetActive(on);
    }
  };
  // The optional parts are hidden first, so nothing of the previous banner remains when the new
  // one leaves a part out.
  show(icon.get(), false);
  badge(false);
  show(headerLabel.get(), false);
  if (!config.Icon.empty() && icon) {
    icon->SetPicture(config.Icon);
    show(icon.get(), true);
  }
  if (config.Counter >= 1 && counterLabel) {
    counterLabel->SetText(std::to_string(config.Counter));
    badge(true);
  }
  if (!config.Header.empty() && headerLabel) {
    headerLabel->SetText(config.Header);
    show(headerLabel.get(), true);
  }
  if (messageLabel) messageLabel->SetText(config.Message);
  if (iconBackground) iconBackground->SetColor(config.BackgroundColor);
  state_ = State::Opening;
  GameObject()->SetActive(true);
  Place(slideDistance);
  StartRoutine(Slide(++ticket_, slideDistance, 0, Seconds(showDuration, "in", 0.24f), kToIdle));
}

float Ticker::Seconds(float set, const char* part, float fallback) {
  // The theme counts in milliseconds: a fallback of 0.24 is offered as 240 and the answer is
  // divided by 1000.
  if (set >= 0) return set;
  const UiTheme* theme = UiTheme::Current();
  return theme ? theme->Duration(std::string("ticker.") + part, fallback * 1000) / 1000 : fallback;
}

Routine Ticker::Slide(uint64_t ticket, float from, float to, float seconds, int next) {
  float elapsed = 0;
  while (elapsed < seconds) {
    co_await NextFrame{};
    // Another slide, a forced close or a scene load may have come during the wait; the banner is
    // then no longer this routine's to move.
    if (ticket != ticket_) co_return;
    Runtime* rt = Runtime::Current();
    elapsed += rt ? static_cast<float>(rt->UnscaledDeltaTime()) : seconds;
    // Eases both ends: a quarter of the way through, t is 0.0625 * 2.5 = 0.15625, so a slide from
    // 160 to 0 stands at 135.
    float t = Smooth(std::min(1.0f, elapsed / seconds));
    Place(from + (to - from) * t);
  }
  if (ticket != ticket_) co_return;
  if (next == kToIdle) {
    Shown();
  } else {
    Hidden();
  }
}

void Ticker::Shown() {
  state_ = State::OpenIdle;
  idleLeft_ = Seconds(idleDuration, "hold", 2.6f);
  OnShown.Fire(this);
}

void Ticker::Close() {
  if (Animating()) return;
  if (state_ != State::OpenIdle) return;
  state_ = State::Closing;
  StartRoutine(Slide(++ticket_, 0, slideDistance, Seconds(hideDuration, "out", 0.18f), kToClosed));
}

// Works from any state and without a slide. An OnClosed handler may call Show inside Hidden; the
// state is then Opening, and the last check leaves it so.
void Ticker::CloseImmidiate() {
  ++ticket_;
  state_ = State::Closing;
  Hidden();
  // Already hidden: the ticker stays closed rather than closing for ever.
  if (state_ == State::Closing) state_ = State::Closed;
}

void Ticker::OnDisable() {
  // Switched off with the UI around it while it slid: its slide stopped with it. It takes the
  // next banner instead of ignoring every one as still animating.
  if (state_ == State::Closed) return;
  ++ticket_;
  state_ = State::Closed;
  Place(0);
}

void Ticker::Hidden() {
  SceneObject* o = GameObject();
  if (!o || !o->ActiveSelf()) return;
  // Closed is set before the object is switched off, so OnDisable returns at once, and before
  // OnClosed fires, so that a handler can show the next banner straight away.
  state_ = State::Closed;
  Place(0);
  o->SetActive(false);
  OnClosed.Fire(this);
}

void Ticker::OnSceneLoaded(Scene*) {
  ++ticket_;
  Hidden();
}

void Ticker::Update() {
  // Checked during the slides too: a changed place shifts the band and the banner's x without
  // disturbing the slide's height.
  if (state_ != State::Closed && PlaceIsStale()) TakeTheScreensPlace();
  if (state_ != State::OpenIdle) return;
  Input* in = nullptr;
  if (DependencyInjector::Has<UIManager>()) {
    if (CanvasInputModule* m = DependencyInjector::Resolve<UIManager>()->InputModule())
      in = m->GetInput();
  }
  // Input the game marks in place of a player's closes it too.
  bool any = InputWrapper::AnyInput() ||
             (in && (in->AnyKeyDown() || !in->Touches().empty() || in->GetMouseButtonDown(0)));
  Runtime* rt = Runtime::Current();
  // Unscaled time keeps the countdown independent of the game's time scale.
  idleLeft_ -= rt ? static_cast<float>(rt->UnscaledDeltaTime()) : 0;
  if (any || idleLeft_ <= 0) Close();
}
