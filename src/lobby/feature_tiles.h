// Tiles of the lobby that lead to a feature rather than an event: the prize crates, the item
// inventory, the lucky wheel, the crew mechanic and the player's cars. The page calls `Init`
// once and `UpdateTile` on every update; a press on the tile runs `OpenTile`. The lock and
// unlock looks are the tile's locked state and an optional object of the template. Main thread
// only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

namespace Crates {
class FreeCrateTimer;
}
class CrewManager;
class FortuneWheelManager;
class Settings;
class TickersManager;
class UIManager;
class UiPicture;
class UiText;

class LobbyFeatureTile : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  void Awake() override;
  virtual void Init() {}
  virtual void OpenTile() = 0;
  virtual void UpdateTile() = 0;
  // The tile's press when no lobby tile on the same object routes it.
  void OnPointerClick();

 protected:
  // Shows the lock look (the lobby tile's lock, or `lockedLook`) or the available one.
  void ApplyLock(bool lockedNow);
  // Shows the available look when `available` turns true and the lock when it turns false;
  // `unlocked` holds which of them is shown.
  void FollowAvailability(bool available, bool& unlocked);
  Ref<SceneObject> lockedLook;
};

// The free crate's countdown and the way to the shop's prize boxes. While the countdown runs
// the claim picture takes the unavailable colour and `freeCrateUnavailableLook` is shown; when
// it ends (or there is none) the available colour and `freeCrateAvailableLook`. Both looks are
// optional objects of the template.
class CratesTile : public LobbyFeatureTile {
  REFLECTED;

 public:
  static constexpr const char* PlacementForAnalytics = "lobby";
  Inject<::Settings> settings{this};
  Ref<UiText> timerText;
  // The line that holds the countdown; hidden where the shop sells no crates.
  Ref<SceneObject> timerLine;
  // The shop button, where a tile has one, binds `on_click: OpenTile`.
  Ref<SceneObject> loadingGO, openShopButton;
  Ref<UiPicture> claimButtonImage;
  Ref<SceneObject> freeCrateAvailableLook, freeCrateUnavailableLook;
  UiColor claimButtonAvailableColor{0xFABF01FF};
  UiColor claimButtonUnavailableColor{0xFFFFFFFF};

  void Init() override;
  void OnEnable() override;
  void OpenTile() override;
  void UpdateTile() override;
  // Seconds to the free crate; 0 when the profile never opened one.
  int64_t TimeToFreeCrate() const;
  bool IsFreeCrateAvailable() const;

 private:
  void OnFreeCrateReady();
  void ShowFreeCrateLine();
  void OnFreeCrateCountdownStarted();
  void ShowFreeCrateLook(bool available);
  bool isFreeCrateAvailable_ = false;
  // Counts down on the timer line; made by Init.
  Ptr<Crates::FreeCrateTimer> freeCrateTimer_;
};

class ItemsTile : public LobbyFeatureTile {
  REFLECTED;

 public:
  void OpenTile() override {}
  void UpdateTile() override {}
  void OnClick();
};

class LuckyWheelTile : public LobbyFeatureTile {
  REFLECTED;

 public:
  // The ticker a tap on the wheel shows while the wheel can't be spun.
  static constexpr const char* WheelUnavailableTickerBody = "fortuneWheelUnavailable";
  Inject<FortuneWheelManager> fortuneWheelManager{this};
  Inject<::TickersManager> tickersManager{this};

  void OpenTile() override;
  void UpdateTile() override;
  bool IsWheelAvailable() const;

 private:
  bool isUnlock_ = true;
};

class MechanicTile : public LobbyFeatureTile {
  REFLECTED;

 public:
  static constexpr const char* MechanicUnlockTickerLabel = "labelMechanicUnlockTicker";
  Inject<::CrewManager> crewManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::Settings> settings{this};

  void OpenTile() override;
  void UpdateTile() override;
  bool IsAvailable() const;

 private:
  bool isUnlock_ = true;
};

class MyCarsTile : public LobbyFeatureTile {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Ref<UiText> carCount;

  void OpenTile() override { OnClick(); }
  void UpdateTile() override;
  void OnClick();

 private:
  bool leaving_ = false;  // the garage is loading: a second press would load it again
};
