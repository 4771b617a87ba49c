/*
 * Turns the server's list of place prizes into ranges and lays out a popup that shows either the
 * player's final result or one range at a time. An Init call stores the mode, the ranges and the
 * event data, and OnStart then picks ShowClaim or ShowHint from that state, so Init has to run
 * first. Both modes end in SetUpPrizes, which moves the shared prize row into the mode's area and
 * hands each prize to a pooled slot. The slot switches to the parent object of that prize kind and
 * fills a small item card in it. The arrow handlers change only selectedPrizeIndex_ and run
 * ShowHint again, which rebuilds the page from it.
 */
#include "events/weekly/weekly_events_prizes_screen.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "career/briefings/after_race_tips_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_helper.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "wire/CountryGroup.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/codec.h"
#include "wire/record.h"

// Only realPrizeParent is registered as optional, and ShowRealPrize checks for it before use.
REFLECT(WeeklyEventsPrizeSubcontroller, Component, FIELD(carParent), FIELD(blueprintParent),
        FIELD(improverParent), FIELD(wildCardParent), FIELD(consumableParent), FIELD(fundsParent),
        FIELD(couponParent), FIELD(suspensionUpgradeParent), OPTIONAL(realPrizeParent));
// The data key `coloredWidgets` differs from the member coloredWidgetPaths, so that field is
// spelled out with its key instead of using FIELD.
REFLECT(WeeklyEventsPrizesController, ToolkitScreenController,
        reflect::Field<Self, &Self::coloredWidgetPaths>("coloredWidgets"), FIELD(backgroundRect),
        FIELD(headerLabel), FIELD(claimBlock), FIELD(claimRewardsArea), FIELD(claimTitleLabel),
        FIELD(claimTopLabel), FIELD(nextLeagueLabel), FIELD(hintBlock), FIELD(hintRewardsArea),
        FIELD(arrowLeft), FIELD(arrowRight), FIELD(rangesRow), FIELD(hintLeagueLabel),
        FIELD(hintTopLabel), FIELD(rulesLabel), FIELD(rewardsBlock), FIELD(rewardsTitle),
        FIELD(prizesRow), OPTIONAL(wildCardHelpButton), FIELD(claimMargin), FIELD(hintMargin),
        METHOD(ArrowLeftPressed), METHOD(ArrowRightPressed), METHOD(OnClaimPressed),
        METHOD(ShowWildCardHelp), METHOD(ShowRealPrizeDesc));
template const TypeInfo& ScreenType<WeeklyEventsPrizesController>();

namespace {

// The server packs a colour with red in the lowest byte; 0 or unset means white.
UiColor ServerColor(const wire::PlacePrize& place) {
  if (!place.HasColor() || place.Color() == 0) return UiColor{0xFFFFFFFF};
  const auto c = static_cast<uint32_t>(place.Color());
  // Swaps the byte order and forces full alpha: 0x00112233 has red 0x33, green 0x22 and blue 0x11,
  // and becomes 0x332211FF. The top byte of the server's value is dropped.
  return UiColor{(c & 0xFFu) << 24 | ((c >> 8) & 0xFFu) << 16 | ((c >> 16) & 0xFFu) << 8 | 0xFFu};
}

// A null reference is skipped, so callers can pass optional objects without checking them.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

}  // namespace

// --- ranges ---

std::string FilledPlacePrize::PlacesText() const {
  if (startPosition == endPosition) return std::to_string(startPosition);
  return std::to_string(startPosition) + "-" + std::to_string(endPosition);
}

// Each listed place closes a range that began right after the previous listed place. Places 1, 3
// and 10 give 1-1, 2-3 and 4-10. A null list gives no ranges, and null entries are dropped before
// sorting.
std::vector<FilledPlacePrize> FilledPlacePrizes(const Ptr<List<Ptr<wire::PlacePrize>>>& places) {
  std::vector<FilledPlacePrize> ranges;
  if (!places) return ranges;
  // Sorted by place; entries of one place keep the server's order.
  std::vector<std::pair<size_t, Ptr<wire::PlacePrize>>> sorted;
  for (const Ptr<wire::PlacePrize>& p : *places)
    if (p) sorted.emplace_back(sorted.size(), p);
  // std::sort is not stable, so the original index breaks ties and keeps the server's order. The
  // pairs are a separate vector, which leaves the server's list as it was.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second->Place() != b.second->Place() ? a.second->Place() < b.second->Place()
                                                  : a.first < b.first;
  });
  int32_t start = 1;
  for (const auto& [index, p] : sorted) {
    if (p->Prize()) ranges.push_back({start, p->Place(), p->Prize(), ServerColor(*p)});
    // Moves on even when the entry had no prize. With places 1, 3 and 10 where 3 has none, the
    // result is 1-1 and 4-10, and places 2 and 3 stay uncovered.
    start = p->Place() + 1;
  }
  return ranges;
}

// --- prize slot ---

SceneObject* WeeklyEventsPrizeSubcontroller::Only(const Ref<SceneObject>& parent) {
  // Compares the addresses of the member fields, not the objects they refer to, so callers pass
  // the member itself. The wanted parent is then left out of the hiding pass and is not switched
  // off and on again when a slot is reused for the same kind.
  for (const Ref<SceneObject>* kind :
       {&carParent, &blueprintParent, &improverParent, &wildCardParent, &consumableParent,
        &fundsParent, &couponParent, &suspensionUpgradeParent, &realPrizeParent}) {
    if (kind != &parent) SetShown(*kind, false);
  }
  SetShown(parent, true);
  shown_ = parent;
  return parent.get();
}

int32_t WeeklyEventsPrizeSubcontroller::CurrentStockCarId() const {
  // The conditional yields a temporary pointer, and binding it to the const reference keeps it
  // alive to the end of the function.
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Gives 0 when there is no profile, no car list or no current car; the callers write that 0 into
  // the prize as its car id.
  return car ? car->CarId() : 0;
}

void WeeklyEventsPrizeSubcontroller::ShowCar(const wire::PrizeCar& car, bool cloakedRandomCar) {
  // Only runs first, as the argument, so the right parent is already active when the card is
  // created in it. The other Show methods follow the same pattern and skip Init when no card comes
  // back.
  if (auto* view = AbstractItemSubcontroller::Create<ItemSmallCarSubcontroller>(Only(carParent)))
    view->Init(car, cloakedRandomCar);
}

void WeeklyEventsPrizeSubcontroller::ShowWildCard(wire::WildCardType type, int32_t count) {
  if (auto* view =
          AbstractItemSubcontroller::Create<ItemSmallWildCardSubcontroller>(Only(wildCardParent)))
    view->Init(type, count);
}

void WeeklyEventsPrizeSubcontroller::ShowBlueprint(wire::UpgradeBlueprint& blueprint,
                                                   bool /*hideParameters*/, bool noAdvancedView) {
  // Writes the fallback id into the caller's record rather than a copy, which is why the parameter
  // is not const. The prize holding this blueprint keeps the id afterwards.
  if (!blueprint.HasCarId()) blueprint.SetCarId(CurrentStockCarId());
  if (auto* view = AbstractItemSubcontroller::Create<ItemSmallBlueprintSubcontroller>(
          Only(blueprintParent))) {
    view->Init(blueprint, false, false, false, noAdvancedView);
    view->SwitchCleanView(true, noAdvancedView);
  }
}

void WeeklyEventsPrizeSubcontroller::ShowImprover(wire::UpgradeBlueprintImprover& improver) {
  // Fills in the car id on the prize's own record, as ShowBlueprint does.
  if (!improver.HasCarId()) improver.SetCarId(CurrentStockCarId());
  if (auto* view =
          AbstractItemSubcontroller::Create<ItemSmallImproverSubcontroller>(Only(improverParent)))
    view->Init(improver, false);
}

void WeeklyEventsPrizeSubcontroller::ShowConsumable(const wire::PrizeConsumable& consumable,
                                                    bool noSpaceInStorage) {
  // Nothing of it fits in the storage: the player hears so.
  if (consumable.Amount() == 0)
    TickersHelper::ShowTickerForOverflowConsumables({consumable.Consumable()});
  // The card is shown even after the ticker, with an amount of 0.
  if (auto* view = AbstractItemSubcontroller::Create<ItemSmallConsumableSubcontroller>(
          Only(consumableParent)))
    view->Init(consumable.Consumable(), consumable.Amount(), noSpaceInStorage);
}

void WeeklyEventsPrizeSubcontroller::ShowFunds(int32_t amount) {
  if (auto* view =
          AbstractItemSubcontroller::Create<ItemSmallFundsSubcontroller>(Only(fundsParent)))
    view->Init(amount);
}

void WeeklyEventsPrizeSubcontroller::ShowCoupon(const wire::PrizeCoupon& coupon) {
  if (auto* view =
          AbstractItemSubcontroller::Create<ItemSmallCouponSubcontroller>(Only(couponParent)))
    view->Init(coupon.Amount());
}

void WeeklyEventsPrizeSubcontroller::ShowRealPrize() {
  // Returns before Only is called; with a null parent, Only would hide every other kind and show
  // nothing in their place.
  if (!realPrizeParent) return;
  if (auto* view =
          AbstractItemSubcontroller::Create<ItemSmallRealPrizeSubcontroller>(Only(realPrizeParent)))
    view->Init();
}

void WeeklyEventsPrizeSubcontroller::ShowSuspensionUpgrade(
    const wire::SuspensionTuningUpgrade& upgrade) {
  if (auto* view = AbstractItemSubcontroller::Create<ItemSmallSuspensionUpgradeSubcontroller>(
          Only(suspensionUpgradeParent)))
    view->Init(upgrade, false);
}

// --- popup: initialisation ---

std::string WeeklyEventsPrizesController::LeagueName(
    std::optional<wire::LeaderboardEventLeague> league) {
  // An unset league and one outside the three cases both give an empty string, so callers can join
  // the result into a label without checking it.
  if (!league) return "";
  switch (*league) {
    case wire::LeaderboardEventLeague::BRONZE:
      return Localize("labelStWeeklyBronze");
    case wire::LeaderboardEventLeague::SILVER:
      return Localize("labelStWeeklySilver");
    case wire::LeaderboardEventLeague::GOLD:
      return Localize("labelStWeeklyGold");
    default:
      return "";
  }
}

void WeeklyEventsPrizesController::InitFinal(const wire::LeagueLeaderboardStats& stats) {
  isShortTerm_ = false;
  isHintPopup_ = false;
  eventId_ = stats.EventId();
  eventLocalizedName_ = stats.EventLocalizedName();
  rank_ = stats.Rank();
  specialPrize_ = stats.SpecialPrize();
  const Ptr<wire::LeaderboardEventGroup>& group = stats.LeaderboardEventGroup();
  // A next league counts as a move only if it differs from the group's current one; a missing
  // group, or one without a league, counts as different. SILVER to SILVER leaves nextLeague_ empty
  // and hides the label, while SILVER to GOLD stores GOLD.
  const bool moves = stats.HasNextEventLeague() &&
                     (!group || !group->HasLeague() || group->League() != stats.NextEventLeague());
  nextLeague_ = moves ? std::optional(stats.NextEventLeague()) : std::nullopt;
  InitFilledPlacePrizes(stats.PlacePrizes());
}

void WeeklyEventsPrizesController::InitFinal(const wire::ShortTermLeaderboardStats& stats) {
  isShortTerm_ = true;
  isHintPopup_ = false;
  eventId_ = stats.EventId();
  eventLocalizedName_ = stats.EventLocalizedName();
  rank_ = stats.Rank();
  // ShowClaim decides from this value whether to show the next league label, so it must be empty
  // for an event without leagues.
  nextLeague_.reset();
  InitFilledPlacePrizes(stats.PlacePrizes());
  // The short-term event pays no real prize, whatever the server says; the profile's record
  // keeps its own copy.
  if (stats.SpecialPrize()) {
    specialPrize_ = wire::Clone(*stats.SpecialPrize());
    // SetUpPrizes adds the real prize slot when HasRealPrize is true, so unsetting the field is
    // what keeps that slot out.
    if (specialPrize_->HasRealPrize()) specialPrize_->UnsetField("realPrize");
  } else {
    specialPrize_ = nullptr;
  }
}

// Leaves leaderboardEventGroup_ alone: ShowHint reads the group only when isShortTerm_ is false.
// The selection stays at its initial 0, so the first range is shown first.
void WeeklyEventsPrizesController::InitHint(const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes) {
  isShortTerm_ = true;
  isHintPopup_ = true;
  InitFilledPlacePrizes(placePrizes);
}

void WeeklyEventsPrizesController::InitHint(const Ptr<wire::LeaderboardEventGroup>& group,
                                            const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes) {
  isShortTerm_ = false;
  isHintPopup_ = true;
  // The group supplies the league label and decides which rules text ShowHint picks.
  leaderboardEventGroup_ = group;
  InitFilledPlacePrizes(placePrizes);
}

void WeeklyEventsPrizesController::InitFilledPlacePrizes(
    const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes) {
  filledPlacePrizes_ = FilledPlacePrizes(placePrizes);
}

void WeeklyEventsPrizesController::OnStart() {
  // Hints return here, so looking at prizes during an event never marks its final results as
  // shown.
  if (isHintPopup_) {
    ShowHint();
    return;
  }
  ShowClaim();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Each event kind has its own stored id, so showing one kind's results does not overwrite the
  // other's record. Without a profile the popup still opens, but nothing is stored.
  if (CrossSessionData* cross = profile ? profile->CrossSessionData.get() : nullptr) {
    if (isShortTerm_)
      cross->SetShortTermFinalStatsShownEventId(eventId_);
    else
      cross->SetLeagueFinalStatsShownEventId(eventId_);
  }
}

// --- popup: pages ---

const FilledPlacePrize* WeeklyEventsPrizesController::Selected() const {
  // With no ranges, index 0 is already out of bounds and the result is null, so callers must check
  // it. The size is cast to int to keep the comparison signed.
  if (selectedPrizeIndex_ < 0 || selectedPrizeIndex_ >= static_cast<int>(filledPlacePrizes_.size()))
    return nullptr;
  return &filledPlacePrizes_[static_cast<size_t>(selectedPrizeIndex_)];
}

void WeeklyEventsPrizesController::SetBackgroundMargin(float margin) {
  if (UiRect* rect = backgroundRect.get()) {
    // Only the second and fourth components change; the other two keep the values they had.
    glm::vec4 m = rect->margin;
    rect->SetMargin({m.x, margin, m.z, margin});
  }
}

void WeeklyEventsPrizesController::TintColoredWidgets(UiColor color) {
  SceneObject* self = GameObject();
  // Paths are looked up below the popup's own object, and one that finds no object or no graphic
  // is skipped.
  for (const std::string& path : coloredWidgetPaths) {
    SceneObject* o = self ? self->Find(path) : nullptr;
    if (UiGraphic* g = o ? o->GetComponent<UiGraphic>() : nullptr) g->SetColor(color);
  }
}

void WeeklyEventsPrizesController::ShowClaim() {
  SetBackgroundMargin(claimMargin);
  SetText(headerLabel,
          Format(Localize("labelWEFinishedTitle"),
                 LocalizationExtensions::ParseServerLocalization(eventLocalizedName_)));
  SetShown(claimBlock, true);
  SetShown(hintBlock, false);
  // Finds the range that holds the final rank, both ends included: rank 7 in 1-1, 2-3, 4-10
  // selects index 2. If none holds it, index 0 stays selected. The range only supplies the tint
  // here; the prize shown comes from specialPrize_.
  selectedPrizeIndex_ = 0;
  for (size_t i = 0; i < filledPlacePrizes_.size(); ++i) {
    const FilledPlacePrize& r = filledPlacePrizes_[i];
    if (r.startPosition <= rank_ && rank_ <= r.endPosition) {
      selectedPrizeIndex_ = static_cast<int32_t>(i);
      break;
    }
  }
  if (const FilledPlacePrize* range = Selected()) TintColoredWidgets(range->color);
  SetText(claimTitleLabel, Localize("labelWEFinishedCongrat"));
  SetText(claimTopLabel, std::to_string(rank_));
  // The label's whole object is switched, so its absence has to be checked before asking for that
  // object; SetShown then ignores the empty reference.
  SetShown(nextLeagueLabel ? Ref<SceneObject>(nextLeagueLabel->GameObject()) : Ref<SceneObject>(),
           nextLeague_.has_value());
  if (nextLeague_)
    SetText(nextLeagueLabel, Format(Localize("labelStWeeklyNextLeague"), LeagueName(nextLeague_)));
  SetUpPrizes(claimRewardsArea.get(), true, specialPrize_);
}

std::string WeeklyEventsPrizesController::LeagueLabelText() const {
  const wire::LeaderboardEventGroup* group = leaderboardEventGroup_.get();
  std::string region;
  std::optional<wire::LeaderboardEventLeague> league;
  int32_t number = 0;
  if (group) {
    const int32_t country = static_cast<int32_t>(group->CountryGroup());
    // Only country groups 1 to 4 have a region text, under the keys labelStWeeklyReg1 to
    // labelStWeeklyReg4. For other values the region stays empty and the label starts with the
    // space that follows it.
    if (group->HasCountryGroup() && country >= 1 && country <= 4)
      region = Localize("labelStWeeklyReg" + std::to_string(country));
    if (group->HasLeague()) league = group->League();
    number = group->GroupNumber();
  }
  std::string text =
      region + " " + LeagueName(league) + " " + Localize("labelStWeeklyLeague") + " [FFB717]";
  // Gold shows a fixed group text, while other leagues, and an unset one, show the group number.
  // An empty optional compares unequal to GOLD, so it needs no check of its own.
  if (league == wire::LeaderboardEventLeague::GOLD)
    text += Localize("labelStWeeklyGroupGold");
  else
    text += Localize("labelStWeeklyGroup") + std::to_string(number);
  return text + "[-]";
}

// Runs at the start and again after each page change, so it sets everything that depends on the
// selected range instead of relying on the previous page.
void WeeklyEventsPrizesController::ShowHint() {
  SetBackgroundMargin(hintMargin);
  SetText(headerLabel, Localize("labelReward"));
  SetShown(claimBlock, false);
  SetShown(hintBlock, true);
  const FilledPlacePrize* range = Selected();
  if (range) TintColoredWidgets(range->color);
  if (UiText* league = hintLeagueLabel.get()) {
    league->GameObject()->SetActive(!isShortTerm_);
    if (!isShortTerm_) league->SetText(LeagueLabelText());
  }
  std::string rules;
  if (!isShortTerm_) {
    const auto league = leaderboardEventGroup_ && leaderboardEventGroup_->HasLeague()
                            ? std::optional(leaderboardEventGroup_->League())
                            : std::nullopt;
    // BRONZE takes labelStWeeklyRules2 and SILVER takes labelStWeeklyRules1. Gold, other values
    // and a missing league all fall through to labelStWeeklyRules3.
    rules = Localize(league == wire::LeaderboardEventLeague::BRONZE   ? "labelStWeeklyRules2"
                     : league == wire::LeaderboardEventLeague::SILVER ? "labelStWeeklyRules1"
                                                                      : "labelStWeeklyRules3");
  }
  SetText(rulesLabel, rules);
  SetText(hintTopLabel, range ? range->PlacesText() : "");
  const bool left = selectedPrizeIndex_ > 0;
  // The size is cast to int before 1 is subtracted. An empty list then gives 0 < -1, which is
  // false, whereas an unsigned size would wrap to a huge number and show the arrow.
  const bool right = selectedPrizeIndex_ < static_cast<int>(filledPlacePrizes_.size()) - 1;
  // The keys stay on an arrow: at an end the one that hides hands its choice to the other.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Read before the arrows are switched, so that hiding one cannot change the answer the checks
  // below depend on.
  SceneObject* chosen = input ? input->Selected() : nullptr;
  SetShown(arrowLeft, left);
  SetShown(arrowRight, right);
  // The selection moves only if the other arrow is visible; with a single range both are hidden
  // and it is left alone. A non-null `chosen` implies that `input` is non-null too.
  if (chosen && chosen == arrowLeft.get() && !left && right) input->SetSelected(arrowRight.get());
  if (chosen && chosen == arrowRight.get() && !right && left) input->SetSelected(arrowLeft.get());
  SetUpPrizes(hintRewardsArea.get(), false, range ? range->prize : nullptr);
  SetUpRanges();
}

void WeeklyEventsPrizesController::ArrowLeftPressed() {
  const int32_t index = std::max(0, selectedPrizeIndex_ - 1);
  // At the first range the clamped index does not change, and the page is not rebuilt.
  if (index == selectedPrizeIndex_) return;
  selectedPrizeIndex_ = index;
  ShowHint();
}

void WeeklyEventsPrizesController::ArrowRightPressed() {
  // The outer max keeps `last` at 0 for an empty list, so the index stays 0 and the press does
  // nothing. With three ranges and index 2, min(2, 3) is 2 and the press is ignored as well.
  const int32_t last = std::max(0, static_cast<int32_t>(filledPlacePrizes_.size()) - 1);
  const int32_t index = std::min(last, selectedPrizeIndex_ + 1);
  if (index == selectedPrizeIndex_) return;
  selectedPrizeIndex_ = index;
  ShowHint();
}

// Only closes the popup; no claim is sent from here.
void WeeklyEventsPrizesController::OnClaimPressed() {
  CloseScreen();
}

void WeeklyEventsPrizesController::OnBackPressed() {
  CloseScreen();
}

void WeeklyEventsPrizesController::ShowWildCardHelp() {
  uiManager->Open<WildCardHelpController>();
}

// --- popup: rows ---

SceneObject* WeeklyEventsPrizesController::Pooled(SceneObject* row, int index, const char* prefix) {
  // An empty row has no first child to clone from, so it cannot grow.
  if (!row || index < 0 || row->Children().empty()) return nullptr;
  auto name = [prefix](size_t i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04zu", i);
    return std::string(prefix) + digits;
  };
  // The loop ends because each clone is created under the row and lengthens its child list. The
  // children are read anew on each pass for the same reason, so no reference to the list is held
  // across Instantiate.
  while (static_cast<size_t>(index) >= row->Children().size()) {
    const size_t size = row->Children().size();
    Ptr<SceneObject> clone = Instantiate(*row->Children().front(), row);
    clone->SetName(name(size));
  }
  SceneObject* o = row->Children()[static_cast<size_t>(index)].get();
  // Names the template child as well, which never passes through the cloning loop: index 0 becomes
  // "Prize-0000" or "Range-0000".
  o->SetName(name(static_cast<size_t>(index)));
  return o;
}

WeeklyEventsPrizeSubcontroller* WeeklyEventsPrizesController::GetPrize(int index) {
  SceneObject* o = Pooled(prizesRow.get(), index, "Prize-");
  return o ? o->GetComponent<WeeklyEventsPrizeSubcontroller>() : nullptr;
}

UiText* WeeklyEventsPrizesController::GetRangeLabel(int index) {
  SceneObject* o = Pooled(rangesRow.get(), index, "Range-");
  return o ? o->GetComponent<UiText>() : nullptr;
}

void WeeklyEventsPrizesController::SetUpRanges() {
  SceneObject* row = rangesRow.get();
  if (!row) return;
  // The pool never shrinks, so labels left over from an earlier layout have to be hidden before
  // the needed ones are switched on.
  for (const Ptr<SceneObject>& child : row->Children()) child->SetActive(false);
  // Only the first eight ranges get a label, though the arrows can page beyond them; no label is
  // marked while a later range is selected.
  const size_t shown = std::min<size_t>(filledPlacePrizes_.size(), 8);
  for (size_t i = 0; i < shown; ++i) {
    UiText* label = GetRangeLabel(static_cast<int>(i));
    if (!label) continue;
    SceneObject* o = label->GameObject();
    o->SetActive(true);
    label->SetText(filledPlacePrizes_[i].PlacesText());
    label->SetColor(filledPlacePrizes_[i].color);
    // The first child marks the selected range.
    if (!o->Children().empty())
      o->Children().front()->SetActive(static_cast<int32_t>(i) == selectedPrizeIndex_);
  }
}

void WeeklyEventsPrizesController::SetUpPrizes(SceneObject* area, bool showTitle,
                                               const Ptr<wire::Prize>& prize) {
  SceneObject* block = rewardsBlock.get();
  // One rewards block serves both modes, so it is moved only when it sits in a different area.
  if (block && area && block->Parent() != area) block->SetParent(area, false);
  if (UiRect* rect = block ? block->GetComponent<UiRect>() : nullptr) {
    // Resets the layout after a move so that the block fills its new area.
    rect->SetAnchor(Anchor::stretch);
    rect->SetMargin({0, 0, 0, 0});
    rect->SetPos({0, 0});
  }
  SetShown(rewardsTitle, showTitle);
  // A list holding only null entries must not bring up the help button, so a real card is looked
  // for rather than a non-empty list.
  const bool wild = prize && prize->WildCards() &&
                    std::any_of(prize->WildCards()->begin(), prize->WildCards()->end(),
                                [](const Ptr<wire::WildCard>& card) { return card != nullptr; });
  SetShown(wildCardHelpButton, wild);
  SceneObject* row = prizesRow.get();
  if (!row) return;
  // Hiding comes before the null check below, so a missing prize leaves an empty row and not the
  // slots of the previous page.
  for (const Ptr<SceneObject>& child : row->Children()) child->SetActive(false);
  if (!prize) return;
  int next = 0;
  // Takes the next pooled slot and activates it. The order of the blocks below is therefore the
  // order in the row: cars, wild cards, blueprints, improvers, coupons, consumables, the real
  // prize and funds.
  auto slot = [&]() -> WeeklyEventsPrizeSubcontroller* {
    WeeklyEventsPrizeSubcontroller* s = GetPrize(next++);
    if (s) s->GameObject()->SetActive(true);
    return s;
  };
  if (const auto& cars = prize->PrizeCars()) {
    for (const Ptr<wire::PrizeCar>& car : *cars) {
      if (!car) continue;
      if (auto* s = slot()) s->ShowCar(*car, prize->RandomCar());
      if (prize->RandomCar()) break;  // a random car is one cloaked car, whichever it becomes
    }
  }
  if (const auto& wilds = prize->WildCards()) {
    // Wild cards of one type share a slot with their amounts added up: 2 of one type, 1 of
    // another, then 3 of the first give two slots, with 5 and 1. A vector is searched linearly
    // because a map would sort by type.
    std::vector<std::pair<wire::WildCardType, int32_t>> byType;  // in order of first appearance
    for (const Ptr<wire::WildCard>& card : *wilds) {
      if (!card) continue;
      auto it = std::find_if(byType.begin(), byType.end(),
                             [&](const auto& e) { return e.first == card->Type(); });
      if (it == byType.end())
        byType.emplace_back(card->Type(), card->Amount());
      else
        it->second += card->Amount();
    }
    for (const auto& [type, count] : byType)
      if (auto* s = slot()) s->ShowWildCard(type, count);
  }
  if (const auto& blueprints = prize->Blueprints())
    for (const Ptr<wire::UpgradeBlueprint>& b : *blueprints)
      if (b)
        if (auto* s = slot()) s->ShowBlueprint(*b, false, false);
  if (const auto& improvers = prize->BlueprintImprovers())
    for (const Ptr<wire::UpgradeBlueprintImprover>& i : *improvers)
      if (i)
        if (auto* s = slot()) s->ShowImprover(*i);
  if (const auto& coupons = prize->Coupons())
    for (const Ptr<wire::PrizeCoupon>& c : *coupons)
      if (c)
        if (auto* s = slot()) s->ShowCoupon(*c);
  if (const auto& consumables = prize->Consumables())
    for (const Ptr<wire::PrizeConsumable>& c : *consumables)
      if (c)
        if (auto* s = slot()) s->ShowConsumable(*c, false);
  if (prize->HasRealPrize())
    if (auto* s = slot()) s->ShowRealPrize();
  // Zero or negative funds take no slot.
  if (prize->Funds() > 0)
    if (auto* s = slot()) s->ShowFunds(prize->Funds());
}

// Relies on the active flags that SetUpPrizes leaves on the row's children; pooled slots not used
// by the current prize are inactive and are left out.
std::vector<WeeklyEventsPrizeSubcontroller*> WeeklyEventsPrizesController::ShownSlots() const {
  std::vector<WeeklyEventsPrizeSubcontroller*> slots;
  if (SceneObject* row = prizesRow.get())
    for (const Ptr<SceneObject>& child : row->Children())
      if (child->ActiveSelf())
        if (auto* s = child->GetComponent<WeeklyEventsPrizeSubcontroller>()) slots.push_back(s);
  return slots;
}

// Reads the flags set by SetUpRanges, so it returns nothing until the hint page has been laid out,
// unless the row's children start out active.
std::vector<UiText*> WeeklyEventsPrizesController::ShownRangeLabels() const {
  std::vector<UiText*> labels;
  if (SceneObject* row = rangesRow.get())
    for (const Ptr<SceneObject>& child : row->Children())
      if (child->ActiveSelf())
        if (auto* l = child->GetComponentInChildren<UiText>(true)) labels.push_back(l);
  return labels;
}
