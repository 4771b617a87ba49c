#pragma once
// The place prizes of the two weekly leaderboard events (the short-term tournament and the
// league), as a popup with two modes:
//
// - Final results: once an event is over, the player's final place and the prize he won. The
//   popup service opens it once per event; the event's id is stored as shown when it starts.
// - Hint: while an event runs, the prize of each place range, one range at a time, paged with
//   the left and right arrows, with a row of up to eight range labels below.
//
//   auto* popup = uiManager->Open<WeeklyEventsPrizesController>();
//   popup->InitHint(model->PlacePrizes);            // one of the four Init calls, before it starts
//
// The server lists prizes by place; consecutive places up to a listed one share its prize
// (`FilledPlacePrizes`). Prize slots and range labels are pooled under their rows: the first
// child of each row is the template, cloned when more are needed and never destroyed while the
// popup lives. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/WildCardType.h"
#include "wire/wire_fwd.h"

class TickersManager;
class UiGraphic;
class UiRect;
class UiText;

// One range of places that win the same prize.
struct FilledPlacePrize {
  int32_t startPosition = 1;  // first place, 1-based
  int32_t endPosition = 1;    // last place, inclusive
  Ptr<wire::Prize> prize;
  UiColor color{0xFFFFFFFF};

  // "3" for a single place, "4-10" for a range.
  std::string PlacesText() const;
};

// The ranges of a server's place list, ascending by place; the list itself is not reordered. A
// place listed without a prize ends the range before it and belongs to no range.
std::vector<FilledPlacePrize> FilledPlacePrizes(const Ptr<List<Ptr<wire::PlacePrize>>>& places);

// One prize slot that shows a prize of any kind: one parent object per kind, of which only the
// shown kind's is active, with the kind's small item card made in it on first use.
class WeeklyEventsPrizeSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<SceneObject> carParent, blueprintParent, improverParent, wildCardParent, consumableParent,
      fundsParent, couponParent, suspensionUpgradeParent;
  Ref<SceneObject> realPrizeParent;  // optional

  void ShowCar(const wire::PrizeCar& car, bool cloakedRandomCar);
  void ShowWildCard(wire::WildCardType type, int32_t count);
  void ShowBlueprint(wire::UpgradeBlueprint& blueprint, bool hideParameters, bool noAdvancedView);
  void ShowImprover(wire::UpgradeBlueprintImprover& improver);
  void ShowConsumable(const wire::PrizeConsumable& consumable, bool noSpaceInStorage);
  void ShowFunds(int32_t amount);
  void ShowCoupon(const wire::PrizeCoupon& coupon);
  void ShowRealPrize();
  void ShowSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade);

  // The parent object of the kind shown last (null before the first show).
  SceneObject* ShownParent() const { return shown_.get(); }

 private:
  // Hides every other kind's parent and shows this one.
  SceneObject* Only(const Ref<SceneObject>& parent);
  // The catalogue id of the current car, for prizes the server left without a car.
  int32_t CurrentStockCarId() const;
  Ref<SceneObject> shown_;
};

class WeeklyEventsPrizesController : public ToolkitScreenController {
  REFLECTED;

 public:
  // Set from the template.
  std::vector<std::string> coloredWidgetPaths;  // in data `coloredWidgets`: tinted by the range
  Ref<UiRect> backgroundRect;
  Ref<UiText> headerLabel;
  // Final results.
  Ref<SceneObject> claimBlock, claimRewardsArea;
  Ref<UiText> claimTitleLabel, claimTopLabel, nextLeagueLabel;
  // Hint.
  Ref<SceneObject> hintBlock, hintRewardsArea, arrowLeft, arrowRight, rangesRow;
  Ref<UiText> hintLeagueLabel, hintTopLabel, rulesLabel;
  // The prize row, moved into the area of the mode shown.
  Ref<SceneObject> rewardsBlock, rewardsTitle, prizesRow;
  // Shown while the prize holds wild cards; opens their help page.
  Ref<SceneObject> wildCardHelpButton;  // optional
  // The background's top and bottom margins in each mode.
  float claimMargin = 150, hintMargin = 190;

  void InitFinal(const wire::LeagueLeaderboardStats& stats);
  void InitFinal(const wire::ShortTermLeaderboardStats& stats);
  void InitHint(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes);
  void InitHint(const Ptr<wire::LeaderboardEventGroup>& group,
                const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes);

  void ArrowLeftPressed();
  void ArrowRightPressed();
  void OnClaimPressed();
  void OnBackPressed() override;
  void ShowWildCardHelp();
  void ShowRealPrizeDesc() {}

  // For tests and scenarios.
  bool IsHintPopup() const { return isHintPopup_; }
  int32_t SelectedPrizeIndex() const { return selectedPrizeIndex_; }
  const std::vector<FilledPlacePrize>& Ranges() const { return filledPlacePrizes_; }
  // The active prize slots and range labels, in order.
  std::vector<WeeklyEventsPrizeSubcontroller*> ShownSlots() const;
  std::vector<UiText*> ShownRangeLabels() const;

  static std::string LeagueName(std::optional<wire::LeaderboardEventLeague> league);

 protected:
  void OnStart() override;

 private:
  void ShowClaim();
  void ShowHint();
  // The ranges of the place prizes given, by the range rule above.
  void InitFilledPlacePrizes(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes);
  void SetUpRanges();
  void SetUpPrizes(SceneObject* area, bool showTitle, const Ptr<wire::Prize>& prize);
  // The pooled prize slot and range label at `index`, named "Prize-0003" and "Range-0003" by
  // their place; null for a negative index or a row without its template.
  WeeklyEventsPrizeSubcontroller* GetPrize(int index);
  UiText* GetRangeLabel(int index);
  void SetBackgroundMargin(float margin);
  void TintColoredWidgets(UiColor color);
  const FilledPlacePrize* Selected() const;
  std::string LeagueLabelText() const;
  // The pooled child at `index` of a row, cloned from its first child when the pool is short.
  static SceneObject* Pooled(SceneObject* row, int index, const char* prefix);

  bool isShortTerm_ = true;
  bool isHintPopup_ = true;
  int32_t rank_ = 0;
  int32_t eventId_ = 0;
  int32_t selectedPrizeIndex_ = 0;
  Ptr<wire::Prize> specialPrize_;
  Ptr<wire::Variant> eventLocalizedName_;
  std::vector<FilledPlacePrize> filledPlacePrizes_;
  Ptr<wire::LeaderboardEventGroup> leaderboardEventGroup_;
  std::optional<wire::LeaderboardEventLeague> nextLeague_;
};
