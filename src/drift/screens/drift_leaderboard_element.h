#pragma once

// One row of a drift leaderboard: place, portrait, name, car and total score. A press on the
// row opens the racer's short profile, or says that the profile is hidden; the player's own
// row takes no press.
//
//   row->Init(entry, entry->UserId() == ownId);

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class AvatarLoader;
class Settings;
class ShortProfileManager;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;

class DriftLeaderboardElement : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<AvatarLoader> avatarLoader{this};
  Inject<ShortProfileManager> shortProfileManager{this};
  Inject<TickersManager> tickersManager{this};

  Ref<UiText> position, playerName, carModel, carBrand, score;
  Ref<UiPicture> avatar;
  Ref<UiButton> profileButton;

  // Fills the row; the entry's portrait is set when it arrives.
  void Init(const Ptr<wire::LeaderboardEntry>& entry, bool isPlayer);
  void OnPressed();

  int64_t UserId() const { return userId_; }
  bool HiddenProfile() const { return hiddenProfile_; }

 private:
  int64_t userId_ = 0;
  bool hiddenProfile_ = false;
};
