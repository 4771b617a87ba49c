// The rows of the event leaderboards. One `ElementConfig` holds everything a row shows; `Element`
// draws the part every row has (background, place marker, flag, team logo, place, name), the car
// introduction's row adds the award its place earns and the racer's time, the weekly row the
// racer's car, the VIP mark, the prize range marker and the time with its gap to the leader.
//
//   row->Init(config);   // again with another config to redraw it
//
// A config without an entry makes the gap row between the top of the board and the player's
// neighbourhood. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class TeamLogoApplier;
class UiGraphic;
class UiPicture;
class UiRect;
class UiText;

struct ElementConfig {
  Ptr<wire::LeaderboardEntry> Info;  // none for the gap row
  std::string CountryIcon;           // a picture
  UiColor LineColor{0}, PlaceColor{0}, RewardColor{0};
  std::string AwardIcon;  // a picture; empty for none
  int32_t AwardsCount = 0;
  bool IsVip = false;
  std::string CarClass;  // a picture
  std::string CarBrand, CarName;
  int32_t TopTimeInMillis = 0;
};

// The prize range marker of a weekly row: its label and icon take the range's colour.
class LeaderboardRewardElement : public Component {
  REFLECTED;

 public:
  Ref<UiGraphic> _rewardLabel, _prizeIcon;  // optional each
  void Init(UiColor color);
};

class Element : public Component {
  REFLECTED;

 public:
  Ref<TeamLogoApplier> teamLogo;  // optional
  Ref<UiGraphic> background, placeMarker;
  Ref<UiPicture> flag;
  Ref<UiText> rankLabel, nameLabel, timeLabel;
  Ref<SceneObject> ownMark;  // optional: the frame of the player's own row

  UiRect* Rect() const;
  void MarkOwn(bool own);
  const ElementConfig& Config() const { return config_; }
  virtual void Init(const ElementConfig& config);

  // "38.512 s": milliseconds as seconds with three decimals.
  static std::string SecondsText(int32_t millis);

 protected:
  ElementConfig config_;
};

class CarIntroElement : public Element {
  REFLECTED;

 public:
  Ref<UiPicture> awardIcon;
  Ref<UiText> awardCount;
  void Init(const ElementConfig& config) override;
};

class WeeklyTournamentElement : public Element {
  REFLECTED;

 public:
  Ref<UiText> brandLabel, carNameLabel;
  Ref<UiPicture> classIcon;
  Ref<SceneObject> vipMark;
  Ref<LeaderboardRewardElement> reward;
  void Init(const ElementConfig& config) override;

  // The time, after a red gap to the leader for a place below the first that is slower.
  static std::string TimeText(const ElementConfig& config);
};
