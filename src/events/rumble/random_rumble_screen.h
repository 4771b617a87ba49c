// The rumbles on offer, reached from the lobby's rumble tile: one card per rumble of the
// current set with its name, entry fee, prize pool with a full field, and a countdown to its
// group's end or a lock until it opens. Entering one checks the fee, sends the enter request
// and opens the waiting room. A group that ends re-syncs the player and refills the cards.
//
// Lifetime: an ordinary screen of the lobby.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class PlayerManager;
class PriceManager;
class RumbleEventManager;
class RumbleRewards;
class Settings;
class TickersManager;
class Timer;
class UIManager;
class UiPlate;
class UiText;

// A card's lock: the header in the rumble's colour while it is open, in `unavailableHeaderColor`
// while it is not, and the lock panel with the time until it opens.
class RandomRumbleGroupLockState : public Component {
  REFLECTED;

 public:
  std::string unavailableHeaderColor = "dim";
  Ref<UiPlate> headerImage;
  Ref<SceneObject> lockPanel;
  Ref<Timer> timer;

  // A start time of 0 or less gives the timer no end.
  void Init(bool isEventAvailable, int64_t startTime, const std::string& availableHeaderColor);
  // The lock timer's remaining time as it reads.
  std::string LeftTimeToUnlock() const;
};

// One rumble's card.
class RandomRumbleGroupElement : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<TickersManager> tickersManager{this};
  // Set from the template.
  Ref<UiPlate> background, rewardSplatImage;
  Ref<UiText> groupName, entryFee, maxReward;
  Ref<RumbleRewards> rumbleReward;
  Ref<SceneObject> eventLeftTimerRoot;
  Ref<Timer> eventLeftTimer;
  Ref<RandomRumbleGroupLockState> lockState;
  // One entry per rumble id (from 1), the last one for the rest: the ground's fill, and the
  // colour of the header and of the prize pool's splat.
  std::vector<std::string> backgroundSprites{"plate", "plate_hi"};
  std::vector<std::string> backgroundColors{"event", "race"};

  void Init(const Ptr<wire::Rumble>& rumble, const Ptr<wire::Rumble>& previousRumbleGroup,
            int32_t timeBetweenGroups, Callback<Ptr<wire::Rumble>> onEnterRumblePressed);
  void JoinRumbleGroup();
  bool IsEventEnded() const;
  bool IsEventAvailable() const { return isEventAvailable_; }
  const Ptr<wire::Rumble>& Rumble() const { return ownRumbleGroup_; }

  Event<> EventEnded;

 private:
  // The colour of the card's rumble, for its header and its prize pool's splat.
  std::string RumbleColor() const;
  void OnEventEnded();
  int64_t Now() const;

  Ptr<wire::Rumble> ownRumbleGroup_, previousRumbleGroup_;
  Callback<Ptr<wire::Rumble>> onEnterRumblePressed_;
  int32_t timeBetweenGroups_ = 86400;
  size_t backgroundIndex_ = 0;
  bool isEventAvailable_ = false;
};

class RandomRumbleScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr int32_t TimeBetweenGroups = 86400;
  static constexpr const char* kCardTemplate = "events/rumble/Element-RandomRumbleGroup";

  Inject<RumbleEventManager> rumbleManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<PlayerManager> playerManager{this};
  Inject<UIManager> uiManager{this};
  // Set from the template.
  Ref<SceneObject> groupsRoot, emptyLabel;

  // The first place's prize of a full field, as its card shows it: the bank share, or the fixed
  // prize's currency; 0 when the first place pays neither.
  static int32_t TopPrize(const wire::Rumble& rumble);

  Ptr<wire::RumbleSet> RumbleSet() const;
  void EnterRumble(Ptr<wire::Rumble> rumble);
  void OnGroupEventEnded();
  const std::vector<Ref<RandomRumbleGroupElement>>& Groups() const { return rumbleGroups_; }

 protected:
  void OnStart() override;
  void OnBackPressed() override { CloseScreen(); }

 private:
  void InitGroups();
  void OnEntered(const Ptr<wire::RumbleEnterResponse>& response);

  std::vector<Ref<RandomRumbleGroupElement>> rumbleGroups_;
  bool entering_ = false;
};
