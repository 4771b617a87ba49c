/*
 * Fills the small widgets that briefing and race screens show: reward strips, stage strips and a
 * countdown. The reward views take a race awards model and turn its prize money, team points,
 * consumables and blueprint into visible icons and labels, so a view holds no reward logic beyond
 * what to show. The stage views take plain numbers and light part of a strip, looking up their
 * child objects by path on first use and keeping them. The countdown differs in that it is given
 * its sources once and then drives itself from its per-frame update, firing an event when time
 * runs out.
 */
#include "career/briefings/event_widgets.h"

#include <string>

#include "career/briefings/icon_table_row.h"
#include "career/race_awards_model.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/ui_localize_extended.h"
#include "ui/ui_extensions.h"
#include "wire/CurrencyType.h"
#include "wire/record.h"

namespace {

// Tolerates an unset reference, so views whose templates lack an optional object can share the
// same fill code.
void Show(const Ref<SceneObject>& o, bool visible) {
  if (o) o->SetActive(visible);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void Relayout(const Ref<SceneObject>& o) {
  if (!o) return;
  if (UiRect* r = o->GetComponent<UiRect>()) r->MarkLayoutDirty();
}

// A model may carry no consumables collection at all, which counts here as having none of any
// kind.
bool HasKind(const RaceAwardsModel& awards, wire::Consumable kind) {
  return awards.RewardConsumables && awards.RewardConsumables->Contains(kind);
}

// Counts the different kinds, not the amounts: three of one kit and one of another give 2.
int KindCount(const RaceAwardsModel& awards) {
  return awards.RewardConsumables ? awards.RewardConsumables->Count() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reward strips

bool RewardsViewSettings::Reward::ParseData(const DataNode& node, Reward& out, ParseContext& ctx) {
  return ParseIconTableRow(node, "reward", "ConsumableType", "consumable", out.ConsumableType,
                           out.Icon, ctx);
}

// Null means the settings have no row for this kind, and callers must expect it. If two rows name
// the same kind the first wins. The pointer refers into `rewards`, so it must not be kept across a
// change to that list.
const RewardsViewSettings::Reward* RewardsViewSettings::GetReward(wire::Consumable kind) const {
  for (const Reward& r : rewards)
    if (r.ConsumableType == kind) return &r;
  return nullptr;
}

Ptr<RewardsViewSettings> RewardsViewSettings::Load() {
  return Resources::Load<RewardsViewSettings>("GameplaySettings/RewardsViewSettings");
}

// The number appears only from 2 upwards: a count of 3 shows "3", while 1 or 0 leaves the icon
// alone.
void EventItemView::Init(const std::string& sprite, int32_t count) {
  icon->SetPicture(sprite);
  countText->GameObject()->SetActive(count > 1);
  if (count > 1) countText->SetText(std::to_string(count));
}

void NewRewardsView::ApplyAwards(const RaceAwardsModel* awards) {
  if (!awards) {
    fundsText->GameObject()->SetActive(false);
    return;
  }
  InitFunds(*awards);
  InitTeamPoints(*awards);
  InitRewards(*awards);
  InitBlueprint(*awards);
}

void NewRewardsView::InitFunds(const RaceAwardsModel& awards) {
  fundsText->GameObject()->SetActive(awards.RacePrize > 0);
  UIExtensions::ShowSingleCurrency(*fundsText, awards.RacePrize, wire::CurrencyType::CASH,
                                   fundsText->rich);
}

void NewRewardsView::InitTeamPoints(const RaceAwardsModel& awards) {
  if (!teamPointsObject) return;
  teamPointsObject->SetActive(awards.HaveTeamPointsPrize);
  SetText(teamPointsText, std::to_string(awards.TeamPointsPrize));
}

void NewRewardsView::InitRewards(const RaceAwardsModel& awards) {
  // A briefing filled again (after a second preparation, or for another car) shows the new
  // awards alone.
  for (const Ref<SceneObject>& item : items_)
    if (item) DestroyImmediate(item.get());
  items_.clear();
  if (!awards.RewardConsumables || awards.RewardConsumables->Count() == 0) return;
  // The settings are loaded on the first strip that has consumables and then reused. If loading
  // gives nothing, the strip stays empty and the next fill tries again.
  if (!settings) settings = RewardsViewSettings::Load();
  if (!settings) return;
  for (const auto& [kind, amount] : *awards.RewardConsumables) {
    const RewardsViewSettings::Reward* reward = settings->GetReward(kind);
    // A kind without a settings row has no icon to show, so it is skipped and the others still
    // appear.
    if (!reward) continue;
    Ptr<SceneObject> item = Instantiate(*itemTemplate, itemsParent.get());
    // The copy is switched on explicitly, which lets the template itself sit inactive in the
    // scene.
    item->SetActive(true);
    items_.emplace_back(item.get());
    // A count of 0 keeps the item's number hidden, so this strip shows which kinds are won but not
    // how many.
    if (auto* view = item->GetComponent<EventItemView>()) view->Init(reward->Icon, 0);
  }
}

void NewRewardsView::InitBlueprint(const RaceAwardsModel& awards) {
  Show(blueprintIcon, awards.HaveBlueprintPrize);
}

void RewardsView::DisableConsumables() {
  for (const Ref<SceneObject>* icon :
       {&allKitsIcon, &engineIcon, &forcedInductionIcon, &chipTuningIcon, &transmissionIcon,
        &tirePrepIcon, &chassisIcon, &nitrousIcon, &weightReductionIcon})
    Show(*icon, false);
}

void RewardsView::ApplyAwards(const RaceAwardsModel* awards) {
  // Nothing is filled while the view is disabled or hidden, so a caller must make it visible
  // before passing the awards.
  if (!Enabled() || !GameObject()->ActiveInHierarchy()) return;
  if (auto* localize = title->GameObject()->GetComponent<UILocalizeExtended>())
    localize->SetValue(localize->Compose());
  if (!awards) {
    Show(fundsObject, false);
    DisableConsumables();
    return;
  }
  Show(fundsObject, awards->RacePrize > 0);
  SetText(fundsText, std::to_string(awards->RacePrize));
  if (teamPointsObject) {
    teamPointsObject->SetActive(awards->HaveTeamPointsPrize);
    SetText(teamPointsText, std::to_string(awards->TeamPointsPrize));
    Relayout(teamPointsLayout);
  }
  // Icons lit by an earlier fill are cleared first. The branches below only switch on what they
  // need, and with no consumables neither runs.
  DisableConsumables();
  const int kinds = KindCount(*awards);
  // Five or more kinds collapse into the single all-kits icon. With two, say engine and nitrous,
  // those two icons light and the all-kits one stays off.
  if (kinds >= 5) {
    allKitsIcon->SetActive(true);
  } else if (kinds > 0) {
    using C = wire::Consumable;
    Show(engineIcon, HasKind(*awards, C::ENGINE_UPGRADE_KIT));
    Show(transmissionIcon, HasKind(*awards, C::TRANSMISSION_UPGRADE_KIT));
    Show(tirePrepIcon, HasKind(*awards, C::TIRE_PREP));
    Show(nitrousIcon, HasKind(*awards, C::NITROUS_KIT));
    Show(weightReductionIcon, HasKind(*awards, C::WEIGHT_REDUCTION_KIT));
  }
  blueprintIcon->SetActive(awards->HaveBlueprintPrize);
  // Layouts are marked only after every icon has its final visibility, the inner strip before the
  // base that holds it.
  Relayout(consumableLayout);
  Relayout(baseLayout);
}

void RaceAwardsView::UpdateAwards(const RaceAwardsModel* awards) {
  // Null awards are read as a default-constructed model, so both cases run through the same lines
  // below.
  static const RaceAwardsModel kNone;
  const RaceAwardsModel& a = awards ? *awards : kNone;
  Show(funds, a.RacePrize > 0);
  SetText(fundsText, std::to_string(a.RacePrize));
  Relayout(funds);
  Show(teamPoints, a.HaveTeamPointsPrize);
  if (a.HaveTeamPointsPrize) {
    SetText(teamPointsText, std::to_string(a.TeamPointsPrize));
    Relayout(teamPoints);
  }
  using C = wire::Consumable;
  // The combined icon needs each of these five kits by name, unlike `RewardsView`, which goes by
  // the number of kinds. When it shows, the five single icons are hidden so that nothing appears
  // twice.
  const bool all = HasKind(a, C::TRANSMISSION_UPGRADE_KIT) && HasKind(a, C::ENGINE_UPGRADE_KIT) &&
                   HasKind(a, C::WEIGHT_REDUCTION_KIT) && HasKind(a, C::NITROUS_KIT) &&
                   HasKind(a, C::TIRE_PREP);
  Show(allConsumables, all);
  Show(transmission, !all && HasKind(a, C::TRANSMISSION_UPGRADE_KIT));
  Show(engine, !all && HasKind(a, C::ENGINE_UPGRADE_KIT));
  Show(weight, !all && HasKind(a, C::WEIGHT_REDUCTION_KIT));
  Show(nitro, !all && HasKind(a, C::NITROUS_KIT));
  Show(tires, !all && HasKind(a, C::TIRE_PREP));
  Show(blueprint, a.HaveBlueprintPrize);
  coupon->SetActive(a.CustomizationCouponsPrize > 0);
}

// ---------------------------------------------------------------------------------------------
// Stage strips

void EventStage::EnableStage() {
  icon->SetColor(enableColor);
}

void EventStage::DisableStage() {
  icon->SetColor(disableColor);
}

// Paths are resolved once, on the first call. A path that finds nothing still adds a null entry,
// which keeps each stage's index equal to its place in the strip.
const std::vector<Ref<EventStage>>& EventStages::stages() {
  if (!resolved_) {
    resolved_ = true;
    for (const std::string& p : stagePaths) {
      SceneObject* o = GameObject()->Find(p);
      stages_.emplace_back(o ? o->GetComponent<EventStage>() : nullptr);
    }
  }
  return stages_;
}

// Here `currentStage` is a count of lit stages. With 2 of 3 on a strip of five, indexes 0 and 1
// are enabled, 2 is disabled, and 3 and 4 are hidden.
void EventStages::UpdateStages(int32_t currentStage, int32_t totalStages) {
  SetText(stageText, Format("{0} {1}/{2}", Localize(LabelStageKey), currentStage, totalStages));
  int32_t i = 0;
  for (const Ref<EventStage>& stage : stages()) {
    if (stage) {
      // A set shorter than the strip shows only its own races.
      stage->GameObject()->SetActive(i < totalStages);
      if (i < currentStage)
        stage->EnableStage();
      else
        stage->DisableStage();
    }
    ++i;
  }
}

// For callers that don't know the length of the set, the total comes from the template.
void EventStages::UpdateStages(int32_t currentStage) {
  UpdateStages(currentStage, defaultTotalStages);
}

void StageProgressView::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  for (const std::string& p : barPaths) bars_.emplace_back(GameObject()->Find(p));
  for (const std::string& p : barSpritePaths) {
    SceneObject* o = GameObject()->Find(p);
    bar_sprites_.emplace_back(o ? o->GetComponent<UiPicture>() : nullptr);
  }
}

// Unlike `EventStages`, `currentStage` is a zero-based index here and its own bar is lit too: with
// 1 of 3, bars 0 and 1 are on and bar 2 is off.
void StageProgressView::Init(const std::string& text, int32_t totalStages, int32_t currentStage) {
  Resolve();
  SetText(stageText, text);
  for (size_t i = 0; i < bars_.size(); ++i) {
    const int32_t n = static_cast<int32_t>(i);
    const bool shown = n < totalStages;
    Show(bars_[i], shown);
    // There may be fewer sprites than bars, so the index is checked against both lists.
    if (shown && i < bar_sprites_.size() && bar_sprites_[i])
      bar_sprites_[i]->SetEnabled(n <= currentStage);
  }
  // Hiding bars changes the row's size, so the bars' parent is marked for layout as well as this
  // view.
  if (!bars_.empty() && bars_.front()) {
    if (SceneObject* parent = bars_.front()->Parent())
      if (UiRect* r = parent->GetComponent<UiRect>()) r->MarkLayoutDirty();
  }
  if (UiRect* own = GameObject()->GetComponent<UiRect>()) own->MarkLayoutDirty();
}

// ---------------------------------------------------------------------------------------------
// The countdown

void EventTimer::Init(Settings* settings, GameEventModel* model) {
  settings_ = settings;
  model_ = model;
  inited_ = true;
}

void EventTimer::Hide() {
  timerText->GameObject()->SetActive(false);
}

void EventTimer::Update() {
  if (!inited_ || timer_ended_ || !settings_) return;
  const int64_t now = settings_->CurrentServerTimestamp();
  // Frames within the same server second are skipped, so the label is rebuilt at most once a
  // second.
  if (now == last_second_) return;
  last_second_ = now;
  // Without a model or an activation time the target stays at the current second, so the countdown
  // ends on its first tick.
  int64_t target = now;
  if (model_ && model_->NextActivationTime) target = *model_->NextActivationTime;
  SetText(timerText, DateUtils::GetTimeLeft(static_cast<int32_t>(target), static_cast<int32_t>(now),
                                            DateUtils::TimeFormat::DHMS));
  // With a target of 1003, second 1000 shows three seconds left and 1003 ends it. Comparing with
  // >= still ends the countdown if that exact second is missed.
  if (now >= target) {
    // Set before firing, so that `Ended` is raised only once even if a listener leads back into
    // `Update`.
    timer_ended_ = true;
    Ended.Fire();
  }
}

REFLECT(RewardsViewSettings, Object, FIELD(rewards));
REFLECT(EventItemView, Component, FIELD(icon), FIELD(countText));
// Both optional members are tested for null before use, whereas `fundsText` and `itemTemplate` are
// dereferenced directly.
REFLECT(NewRewardsView, Component, FIELD(fundsText), FIELD(itemTemplate), FIELD(itemsParent),
        FIELD(blueprintIcon), OPTIONAL(teamPointsObject), OPTIONAL(teamPointsText));
// The optional forced induction, chip tuning and chassis icons are only ever hidden by this view;
// no award lights them.
REFLECT(RewardsView, Component, FIELD(title), FIELD(fundsObject), FIELD(fundsText),
        OPTIONAL(teamPointsObject), OPTIONAL(teamPointsText), OPTIONAL(teamPointsLayout),
        FIELD(allKitsIcon), FIELD(engineIcon), OPTIONAL(forcedInductionIcon),
        OPTIONAL(chipTuningIcon), FIELD(transmissionIcon), FIELD(tirePrepIcon),
        OPTIONAL(chassisIcon), FIELD(nitrousIcon), FIELD(weightReductionIcon), FIELD(blueprintIcon),
        OPTIONAL(consumableLayout), REQUIRED(baseLayout));
REFLECT(RaceAwardsView, Component, FIELD(funds), FIELD(teamPoints), FIELD(transmission),
        FIELD(engine), FIELD(weight), FIELD(nitro), FIELD(tires), FIELD(allConsumables),
        FIELD(blueprint), FIELD(coupon), FIELD(fundsText), FIELD(teamPointsText));
REFLECT(EventStage, Component, FIELD(icon), FIELD(enableColor), FIELD(disableColor));
// The data key is `stages` although the member is `stagePaths`, so renaming the member leaves
// existing data readable.
REFLECT(EventStages, Component, FIELD(defaultTotalStages), FIELD(stageText),
        reflect::Field<Self, &Self::stagePaths>("stages"));
REFLECT(StageProgressView, Component, FIELD(stageText),
        reflect::Field<Self, &Self::barPaths>("bars"),
        reflect::Field<Self, &Self::barSpritePaths>("barSprites"));
REFLECT(EventTimer, Component, FIELD(timerText));
