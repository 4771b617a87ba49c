// The rating ladder: one opponent per race distance. A row of distance toggles picks the
// distance (remembered per profile), the two cards show the player's and the opponent's
// place and best time on that distance's ladder, the strip what a race pays, and the race
// button races that opponent. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "career/briefings/distance_icons_settings.h"
#include "ui/screens/screen_controller.h"
#include "wire/Distance.h"

class CrossSessionData;
class NewRewardsView;
class OpponentView;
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

  // Takes the distance and icon of a table entry; the toggle starts unselected.
  void Init(const DistanceIconsSettings::Range& range);
  void Activate();
  void Deactivate();
  void Click();
  wire::Distance Distance() const { return distance_; }

 private:
  wire::Distance distance_ = wire::Distance::DISTANCE_1_4;
};

// The toggle row: one toggle per distance of its icon table, in the table's order, at most one
// selected. Toggles are named "01-Radio-1-8", "02-Radio-1-4" ...: their place in the row and
// the distance.
class DistanceRanges : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> parent;
  std::string togglePrefab = "Career/Element-RangeToggle";
  // The icon table, a settings asset path; its distances are the row's.
  std::string iconsSettings = "GameplaySettings/DistanceIconsSettings";
  Event<wire::Distance> DistanceSelected;

  void CreateAllRanges();
  void CreateRanges(const std::vector<wire::Distance>& distances);
  void SelectDistance(wire::Distance distance);
  void SelectDistance(RangeToggle* toggle);
  const std::vector<Ref<RangeToggle>>& Toggles() const { return toggles_; }
  RangeToggle* Selected() const { return selected_.get(); }
  std::vector<wire::Distance> AllDistances();
  DistanceIconsSettings* Settings();
  // "01-Radio-1-8": the place in the row (from 1) and the distance.
  static std::string ToggleName(size_t index, wire::Distance distance);

  void OnDestroy() override;

 private:
  void SelectDistanceByToggle(RangeToggle* toggle);
  void CreateRange(wire::Distance distance);
  void ClearRanges();
  void UnsubscribeFromRange(RangeToggle* toggle);
  Ptr<DistanceIconsSettings> settings_;
  std::vector<Ref<RangeToggle>> toggles_;
  Ref<RangeToggle> selected_;
};

class EventRatingLadderScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<UiText> headerText;
  Ref<UiButton> startRaceButton, closeButton;
  Ref<OpponentView> playerCard, opponentCard;
  Ref<NewRewardsView> rewardsView;
  Ref<DistanceRanges> distanceRanges;

  // The distance last chosen, per profile; the quarter mile at first.
  wire::Distance LastDistance() const;
  void ChangeDistance(wire::Distance distance);
  void TryStartRace();
  void StartRace();
  void OnBackPressed() override;

 protected:
  void OnStart() override;
  void OnShow() override;

 private:
  void UpdateOpponents();
  void FillRewards();
  Ptr<CrossSessionData> Cross() const;
};
