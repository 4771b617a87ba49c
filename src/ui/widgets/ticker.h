// The banner of the UI root that slides in with a message (and optionally an icon, a header
// and a counter), stays a few seconds and slides out; any input while it stays closes it
// early. One banner at a time: what to show next is the caller's business (OnClosed).
// The banner slides down from under the top bar at the top centre, unless the screen on top
// holds a TickerPlace: then it stands over that place's middle (and hangs from its lower edge
// when the place says so), so that a screen whose top centre is busy keeps it in sight. Main
// thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class Scene;
class ScreenController;
class UiPicture;
class UiRect;
class UiText;
class UiGraphic;

// One banner's content.
struct TickerConfig {
  std::string Icon;  // a picture; empty hides the icon
  UiColor BackgroundColor{0x2E3A8CFF};
  int Counter = 0;     // below 1 hides the counter
  std::string Header;  // empty hides the header
  std::string Message;
};

class TickerConfigBuilder {
 public:
  TickerConfigBuilder& AddIcon(std::string icon) {
    config_.Icon = std::move(icon);
    return *this;
  }
  TickerConfigBuilder& AddBackgroundColor(UiColor c) {
    config_.BackgroundColor = c;
    return *this;
  }
  TickerConfigBuilder& AddCounter(int n) {
    config_.Counter = n;
    return *this;
  }
  TickerConfigBuilder& AddHeader(std::string h) {
    config_.Header = std::move(h);
    return *this;
  }
  TickerConfigBuilder& AddMessage(std::string m) {
    config_.Message = std::move(m);
    return *this;
  }
  const TickerConfig& Config() const { return config_; }
  TickerConfig& Config() { return config_; }

 private:
  TickerConfig config_;
};

// Put on an object of a screen's template: while that screen is on top, the ticker's banner
// slides in with its middle over this object's middle, from under the top bar, or with
// `under` from under this object's lower edge (a row of title and tabs that a banner told
// about those tabs must not cover).
class TickerPlace : public Component {
  REFLECTED;

 public:
  bool under = false;
};

class Ticker : public Component {
  REFLECTED;

 public:
  enum class State : int32_t { Closed = 0, Opening = 1, OpenIdle = 2, Closing = 3 };

  // Seconds of unscaled time to slide in, to stay and to slide out; below 0, the theme's
  // ticker times.
  float showDuration = -1;
  float idleDuration = -1;
  float hideDuration = -1;
  float slideDistance = 160;  // layout units it travels upwards out of sight

  // Set from the template.
  Ref<UiRect> banner;
  Ref<UiPicture> icon;
  Ref<UiGraphic> iconBackground;
  Ref<UiText> headerLabel, messageLabel, counterLabel;
  Ref<SceneObject> counter;  // the counter's badge

  Event<Ticker*> OnShown, OnClosed;

  State GetState() const { return state_; }
  bool Animating() const { return state_ == State::Opening || state_ == State::Closing; }

  void Show(const TickerConfig& config);
  void Close();
  void CloseImmidiate();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine Slide(uint64_t ticket, float from, float to, float seconds, int next);
  // The theme's time of the ticker's motion `part` ("in", "hold", "out") where `set` is
  // below 0.
  static float Seconds(float set, const char* part, float fallback);
  void Shown();
  void Hidden();
  void OnSceneLoaded(Scene* scene);
  void Place(float offset);
  void TakeTheScreensPlace();
  ScreenController* ScreenOnTop() const;

  State state_ = State::Closed;
  uint64_t ticket_ = 0;
  float idleLeft_ = 0;
  float restY_ = 0;
  // Where the band hangs from, below the top bar, unless a place says: taken from the template
  // at the first showing.
  std::optional<float> bandY_;
  // The screen on top when the banner last took its place, and whether that screen was shown:
  // another screen coming up while it shows, or a hidden one showing (the race's result after
  // its end answer), moves it to that screen's place.
  const ScreenController* placedFor_ = nullptr;
  bool placedForShown_ = false;
  bool PlaceIsStale() const;
};
REFLECT_ENUM(Ticker::State, Closed, Opening, OpenIdle, Closing);
