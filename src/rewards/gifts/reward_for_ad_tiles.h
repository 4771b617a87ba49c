#pragma once
// Tiles that give cash, gold or a consumable for watching a rewarded video: each shows whether
// its video can be watched now or counts down to when it can, and starts the video on a tap. A
// video that paid shows its reward in the multi-reward popup.

#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/Consumable.h"
#include "wire/VideoOfferType.h"
#include "wire/wire_fwd.h"

class AutoAnimation;
class AutoRotation;
class AutoScale;
class CanvasGroup;
class RewardPrize;
class Settings;
class TickersManager;
class Timer;
class UIManager;
class UiButton;
class UiText;
class VideoOffersManager;
class VipManager;

class ProductTileRewardForAd : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};

  // Set from the template (the video offer type's number).
  wire::VideoOfferType type = wire::VideoOfferType::FREE_GOLD;
  Ref<UiButton> button;
  Ref<SceneObject> tapCountRoot;
  Ref<UiText> tapCountText;
  Ref<SceneObject> timerRoot;
  Ref<Timer> timer;
  Ref<UiText> descriptionText;
  Ref<SceneObject> watchEnableRoot, watchDisableRoot;
  // Dimmed while the video cannot be watched.
  Ref<CanvasGroup> backgroundImage;

  bool Active = false;
  bool IsActive() const { return Active; }

  // Refreshes the tile: its state when videos are supported, else the plain disabled look.
  virtual void UpdateTile();
  virtual void UpdateState();
  virtual void UpdateState(bool isActive);
  virtual void ResetState();
  virtual void OnClick() {}
  virtual void OnCooldownTimerEnd();

  // The end of the type's cooldown (unix seconds); true while it lies ahead.
  bool TryGetCooldownTimestamp(const wire::VideoOfferTypeConfig& config, int64_t& end) const;
  void SetEnableWatchTitle(bool enabled);
  void SetEnableImage(CanvasGroup* image, bool enabled);
  // Runs the loop while the video can be watched; stopped, it rests at its first pose.
  static void SetAnimationRunning(AutoAnimation* animation, bool running);

  void Awake() override;

 protected:
  // A tile's tap: the video, then the reward popup. The cash and gold tiles' popup shows what
  // the answer awarded; a kit's popup the kit asked for, as many as the video gives.
  void WatchForReward(std::optional<wire::Consumable> consumable);
  Ptr<List<Ptr<RewardPrize>>> RequestedKits(wire::Consumable consumable) const;
  void Inject();
  bool injected_ = false;
};

// What the cash and gold tiles share: the amount a video pays, in the currency's colour while
// the offer can be watched and dimmed otherwise.
class CurrencyForAdTile : public ProductTileRewardForAd {
  REFLECTED;

 public:
  Ref<UiText> goldText;
  // The highlight that turns behind the reward while the video can be watched (optional).
  Ref<AutoRotation> autoRotation;
  void UpdateState(bool isActive) override;
  void ResetState() override;
  void OnClick() override { WatchForReward(std::nullopt); }

 protected:
  // The currency's glyph and colour, and how much of it the offer pays.
  virtual const char* Icon() const = 0;
  virtual UiColor Colour() const = 0;
  virtual int32_t AmountOf(const wire::VideoOfferTypeConfig& config) const = 0;
};

class ProductTileCashForAd : public CurrencyForAdTile {
  REFLECTED;

 protected:
  const char* Icon() const override;
  UiColor Colour() const override;
  int32_t AmountOf(const wire::VideoOfferTypeConfig& config) const override;
};

class ProductTileGoldForAdd : public CurrencyForAdTile {
  REFLECTED;

 protected:
  const char* Icon() const override;
  UiColor Colour() const override;
  int32_t AmountOf(const wire::VideoOfferTypeConfig& config) const override;
};

class ProductTileConsumableForAd : public ProductTileRewardForAd {
  REFLECTED;

 public:
  static const std::vector<wire::Consumable>& Candidates();

  ::Inject<VipManager> vipManager{this};

  Ref<SceneObject> countRoot;
  Ref<UiText> countText;
  // The kit's picture, which pulses while the video can be watched (optional).
  Ref<AutoScale> autoScale;

  void UpdateState() override;
  void UpdateState(bool isActive) override;
  void ResetState() override;
  void OnClick() override;

 private:
  // The candidates that still have room in the player's stock for what a video gives: the
  // configured limit (0 when the configuration lists none) and the VIP's extra slots hold what
  // the player owns and the video's count.
  std::vector<wire::Consumable> WithRoom() const;
};
