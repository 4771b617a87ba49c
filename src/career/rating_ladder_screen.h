// The rating ladder: one opponent per race distance. A row of distance toggles picks the
// distance (remembered per profile), the two cards show the player's and the opponent's
// place and best time on that distance's ladder, the strip what a race pays, and the race
// button races that opponent. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/screen_controller.h"
#include "wire/Distance.h"

class CrossSessionData;
class UiButton;
class UiPicture;
class UiText;

// One distance of the toggle row.
class RangeToggle : public Component {
  REFLECTED;

 public:
  Ref<UiText> label;
  Ref<UiPicture> icon;
  Ref<UiButton> button;
  Ref<SceneObject> selector;
  Event<RangeToggle*> OnSelected;

  void Init(wire::Distance distance, const std::string& iconName);
  void Activate();
  void Deactivate();
  void Click();
  wire::Distance Distance() const { return distance_; }
  void Awake() override;

 private:
  wire::Distance distance_ = wire::Distance::DISTANCE_1_4;
};

// The toggle row: one toggle per distance of its table, at most one selected.
class DistanceRanges : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> parent;
  std::string togglePrefab = "Career/Element-RangeToggle";
  // The distances in their order (enumeration names) and the icon of each.
  std::vector<std::string> distances;
  std::vector<std::string> icons;
  Event<wire::Distance> DistanceSelected;

  void CreateAllRanges();
  void CreateRanges(const std::vector<wire::Distance>& distances);
  void SelectDistance(wire::Distance distance);
  void SelectDistance(RangeToggle* toggle);
  const std::vector<Ref<RangeToggle>>& Toggles() const { return toggles_; }
  RangeToggle* Selected() const { return selected_.get(); }
  std::vector<wire::Distance> AllDistances() const;

 private:
  void SelectDistanceByToggle(RangeToggle* toggle);
  void ClearRanges();
  std::string IconOf(wire::Distance distance) const;
  std::vector<Ref<RangeToggle>> toggles_;
  Ref<RangeToggle> selected_;
};

class EventRatingLadderScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> headerText;
  Ref<UiButton> startRaceButton, closeButton;
  Ref<UiText> playerName, playerPlace, playerTime;
  Ref<UiText> opponentName, opponentPlace, opponentTime, opponentCar;
  Ref<UiText> rewardsText;
  Ref<DistanceRanges> distanceRanges;

  // The distance last chosen, per profile; the quarter mile at first.
  wire::Distance LastDistance() const;
  void ChangeDistance(wire::Distance distance);
  void TryStartRace();
  void StartRace();
  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  void UpdateOpponents();
  void FillRewards();
  Ptr<CrossSessionData> Cross() const;
};
