// The small widgets event screens share: reward strips (what the next race pays), stage strips
// (how far the player is in a multi-race event) and the countdown to an event's next
// activation. All are canvas components set up in templates; every reference but the base
// layout of `RewardsView` may be left out, and what is missing is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/Consumable.h"

class GameEventModel;
class RaceAwardsModel;
class Settings;
class UiPicture;
class UiText;

// The icon of each consumable kind in the reward strips; a settings asset
// ("GameplaySettings/RewardsViewSettings").
class RewardsViewSettings : public Object {
  REFLECTED;

 public:
  struct Reward {
    wire::Consumable ConsumableType{};
    std::string Icon;  // a picture name
    static bool ParseData(const DataNode& node, Reward& out, ParseContext& ctx);
  };
  std::vector<Reward> rewards;

  // The first entry of that kind, or null.
  const Reward* GetReward(wire::Consumable kind) const;
  static Ptr<RewardsViewSettings> Load();
};

// One reward icon with its count (shown only above 1).
class EventItemView : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> icon;
  Ref<UiText> countText;
  void Init(const std::string& sprite, int32_t count);
};

// The gameplay events' strip: funds, team points, one item per consumable kind with an icon,
// and the blueprint mark.
class NewRewardsView : public Component {
  REFLECTED;

 public:
  Ref<UiText> fundsText;
  Ref<SceneObject> itemTemplate;  // an inactive object with an EventItemView
  Ref<SceneObject> itemsParent;
  Ptr<RewardsViewSettings> settings;  // the default asset when not set
  Ref<SceneObject> blueprintIcon, teamPointsObject;
  Ref<UiText> teamPointsText;

  void ApplyAwards(const RaceAwardsModel* awards);

 private:
  void InitFunds(const RaceAwardsModel& awards);
  void InitTeamPoints(const RaceAwardsModel& awards);
  void InitRewards(const RaceAwardsModel& awards);
  void InitBlueprint(const RaceAwardsModel& awards);

  // The items the last awards made; awards applied again replace them.
  std::vector<Ref<SceneObject>> items_;
};

// The training briefing's and team cards' strip: fixed icons per consumable kind, or the
// all-kits icon when five kinds or more come.
class RewardsView : public Component {
  REFLECTED;

 public:
  Ref<UiText> title;  // a label with UILocalizeExtended
  Ref<SceneObject> fundsObject;
  Ref<UiText> fundsText;
  Ref<SceneObject> teamPointsObject;
  Ref<UiText> teamPointsText;
  Ref<SceneObject> teamPointsLayout;
  Ref<SceneObject> allKitsIcon, engineIcon, forcedInductionIcon, chipTuningIcon, transmissionIcon,
      tirePrepIcon, chassisIcon, nitrousIcon, weightReductionIcon;
  Ref<SceneObject> blueprintIcon;
  Ref<SceneObject> consumableLayout;
  Ref<SceneObject> baseLayout;

  void ApplyAwards(const RaceAwardsModel* awards);

 private:
  void DisableConsumables();
};

// The older strip: one fixed object per reward.
class RaceAwardsView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> funds, teamPoints, transmission, engine, weight, nitro, tires, allConsumables,
      blueprint, coupon;
  Ref<UiText> fundsText, teamPointsText;

  void UpdateAwards(const RaceAwardsModel* awards);
};

// One stage mark, coloured on or off.
class EventStage : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> icon;
  UiColor enableColor{0xD4FF2AFF};
  UiColor disableColor{0x6670BEFF};
  void EnableStage();
  void DisableStage();
};

// "Race 2/5" and one mark per stage, the first `currentStage` on.
class EventStages : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelStageKey = "labelUnChallRaceCounter";
  int32_t defaultTotalStages = 5;
  Ref<UiText> stageText;
  std::vector<std::string> stagePaths;  // in data `stages`: paths below the object, in order

  void UpdateStages(int32_t currentStage, int32_t totalStages);
  void UpdateStages(int32_t currentStage);
  const std::vector<Ref<EventStage>>& stages();

 private:
  bool resolved_ = false;
  std::vector<Ref<EventStage>> stages_;
};

// A label with a row of bars: the first `totalStages` shown, those up to the current one
// filled.
class StageProgressView : public Component {
  REFLECTED;

 public:
  Ref<UiText> stageText;
  // In data `bars` and `barSprites`: paths below the object, one sprite per bar.
  std::vector<std::string> barPaths, barSpritePaths;

  void Init(const std::string& text, int32_t totalStages, int32_t currentStage);

 private:
  void Resolve();
  bool resolved_ = false;
  std::vector<Ref<SceneObject>> bars_;
  std::vector<Ref<UiPicture>> bar_sprites_;
};

// The time left to the bound event's next activation, redrawn once per server second;
// `Ended` fires once when it is reached.
class EventTimer : public Component {
  REFLECTED;

 public:
  Ref<UiText> timerText;
  Event<> Ended;

  void Init(Settings* settings, GameEventModel* model);
  void Hide();
  bool TimerEnded() const { return timer_ended_; }
  void Update() override;

 private:
  Ref<Settings> settings_;
  Ref<GameEventModel> model_;
  int64_t last_second_ = -1;
  bool inited_ = false;
  bool timer_ended_ = false;
};
