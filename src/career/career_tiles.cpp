/*
 * Fills the career's stage and race tiles from the profile, moves them between animation states
 * and turns taps into actions. Each tile is two components on one object: a skeleton that plays
 * the clips, and a filler that writes texts, pictures and rewards and picks the skeleton's state
 * by the tile's place before, at or after the current one. A stage tile only reports its tap. The
 * due race's tile carries its tap through the funds, car and engine checks to the pre-race
 * messages and the loader; a step that waits for the player gets a callback that leads back into
 * those checks.
 */
#include "career/career_tiles.h"

#include "career/briefings/opponent_view.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/optional_reference.h"
#include "events/game_event_model.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/reward_views.h"
#include "wire/PlayerCar.h"
#include "wire/PrizeCar.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "career/career_race_loader.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/lobby_screen.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/funnel_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "shop/funds/price_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/animation/ui_play_sound.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/planimator.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarClassTier.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/Config.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/codec.h"
#include "wire/record.h"

REFLECT(CareerStageTileSkeleton, Component, FIELD(Button), FIELD(statePlanimator),
        FIELD(stateBeforeRewards));
// The code reaches prizeCar, licenseRewardTitleGO and licenseIconTemplate without a test once a
// stage has an award, so a template has to bind them. The text labels may stay unbound, as SetText
// skips them.
REFLECT(CareerStageTile, Component, FIELD(background), FIELD(stageNumber), FIELD(button),
        FIELD(progress), FIELD(progressRoot), FIELD(title), FIELD(cashReward),
        FIELD(cashRewardText), FIELD(prizeCar), FIELD(licenseRewardTitleGO),
        FIELD(licenseIconTemplate), METHOD(OnTap));
REFLECT(CareerRaceTileSkeleton, Component, FIELD(planimator));
// The code tests opponentClassIcon, carInfoView and audioClip before use, so a template may leave
// them out. Init uses bossImage untested, so that one has to be bound.
REFLECT(CareerRaceTile, Component, FIELD(button), FIELD(raceNumLabel), FIELD(opponentRankLabel),
        FIELD(opponentNameLabel), FIELD(betCost), FIELD(raceStateText), FIELD(bossImage),
        FIELD(carImg), OPTIONAL(opponentClassIcon), OPTIONAL(background), FIELD(activeBackground),
        FIELD(inactiveBackground), FIELD(rewardsParent), FIELD(boostersParent), FIELD(carsParent),
        FIELD(raceStateRoot), FIELD(betRoot), FIELD(lockIcon), FIELD(carsText),
        OPTIONAL(carInfoView), OPTIONAL(audioClip), METHOD(OnTap));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void SetActive(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

std::string Cash(int32_t funds) {
  return std::string(UiFormat::CASH_ICON_SDF) + " " + Format("{0:n0}", funds);
}

// An inactive object counts as not ready even when it has the state: SampleEnd then changes
// nothing, and PlayState goes straight to its callback.
bool Ready(Planimator* p, const std::string& state) {
  return p && p->ContainsState(state) && p->GameObject()->ActiveInHierarchy();
}

// Position 1 is the end of the clip, so the tile takes the state's final look with no motion and
// no callback.
void SampleEnd(Planimator* p, const std::string& state) {
  if (Ready(p, state)) p->Sample01(state, 1);
}

// An animator that cannot play (inactive, or without the state) finishes at once, so that a
// chain of animations never stops half-way with its input lock held.
void PlayState(Planimator* p, const std::string& state, Callback<> done) {
  if (Ready(p, state)) {
    p->Play(state, std::move(done));
  } else {
    done.Fire();
  }
}

// The stage's bosses, one per stage; later stages meet the team leader again.
constexpr const char* kBosses[] = {"street-king", "night-runner", "dock-boss",
                                   "clan-leader", "salt-queen",   "bridge-keeper",
                                   "highway-ace", "strip-master", "the-legend"};

}  // namespace

// --- stage tile skeleton --------------------------------------------------------------------

void CareerStageTileSkeleton::SampleState(const std::string& state) {
  // The look is applied even if the animator could not be sampled, so a tile that is inactive now
  // still gets the right rest state.
  SampleEnd(statePlanimator.get(), state);
  ApplyLook(state);
}

void CareerStageTileSkeleton::ApplyLook(const std::string& state) {
  // The rewards state keeps the look of the state it was entered from.
  if (state == "StageReward") return;
  // A stage still ahead rests in the theme's locked look (grey plate, soft name), which hover
  // and focus come back to, as a locked lobby tile does.
  if (auto* styled = GameObject()->GetComponent<UiStyled>()) {
    // Every state but "Locked" sets an empty rest state. A tile that was locked and is filled
    // again as the current stage thus loses the grey look without further calls.
    styled->SetRestState(state == "Locked" ? "locked" : "");
    if (styled->State() == "locked") styled->SetState("");
  }
}

void CareerStageTileSkeleton::SampleRewards() {
  // The name has to be saved before the animator moves, because HideRewards goes back to it; read
  // afterwards, it would be "StageReward" itself.
  stateBeforeRewards = CurrentStateName();
  SampleEnd(statePlanimator.get(), "StageReward");
}

void CareerStageTileSkeleton::ShowRewards(Callback<> done) {
  stateBeforeRewards = CurrentStateName();
  PlayState(statePlanimator.get(), "StageReward", std::move(done));
}

// Plays the tile back from its rewards to the state it had before them. OnBackToStageList fires
// only when the list is folded back with the stage unfinished; at a stage's end only `done` runs.
// Either way `done` fires last, also when there is nothing to play.
void CareerStageTileSkeleton::HideRewards(Callback<> done, bool stageEnd) {
  auto finish = [this, done, stageEnd]() mutable {
    if (!stageEnd) OnBackToStageList.Fire();
    done.Fire();
  };
  Planimator* p = statePlanimator.get();
  // A tile already in "Completed" stays there: playing back to the saved state would undo the
  // finished look. This path calls back before HideRewards returns, so callers can't count on a
  // later frame.
  if (CurrentStateName() == "Completed" || !p) {
    finish();
    return;
  }
  // The saved name is empty if the rewards were never shown, and a template may lack the state;
  // "Normal" stands in for both.
  std::string back = !stateBeforeRewards.empty() && p->ContainsState(stateBeforeRewards)
                         ? stateBeforeRewards
                         : "Normal";
  ApplyLook(back);
  PlayState(p, back, {{this, finish}});
}

void CareerStageTileSkeleton::PlayCompleted(Callback<> done) {
  // The look changes before the clip starts, so the tile doesn't keep a locked rest state while it
  // plays.
  ApplyLook("Completed");
  PlayState(statePlanimator.get(), "Completed", std::move(done));
}

void CareerStageTileSkeleton::CloneState(const CareerStageTileSkeleton& other) {
  // An empty name means that the other tile has no animator or no current state; this tile then
  // keeps its own state and look.
  std::string state = other.CurrentStateName();
  if (!state.empty() && statePlanimator->ContainsState(state)) {
    statePlanimator->Sample01(state, 0);
    ApplyLook(state);
  }
}

std::string CareerStageTileSkeleton::CurrentStateName() const {
  return statePlanimator ? statePlanimator->CurrentStateName() : std::string();
}

// --- stage tile -----------------------------------------------------------------------------

std::string CareerStageTile::ProgressText(int32_t currentRace, int32_t raceCount) {
  // A stage without races shows 0% and avoids the division by zero.
  if (raceCount <= 0) return "0%";
  // In single precision: 23 of 40 makes 57.5 and shows 58, where a double makes 57.4999...
  const float share = static_cast<float>(currentRace) / static_cast<float>(raceCount) * 100.0f;
  // In the default rounding mode nearbyint takes an exact half to the even number: 1 of 8 is 12.5
  // and shows 12%, 3 of 8 is 37.5 and shows 38%.
  return Format("{0}%", static_cast<int32_t>(std::nearbyint(share)));
}

// Sets the tile up for a stage counted from 0; the label shows the index plus one. With the
// current stage at 2, tiles 0 and 1 are "Completed", tile 2 is "Normal" with its progress shown,
// and tile 3 onwards is "Locked". Without a career, stage 0 counts as the current one.
void CareerStageTile::Init(int32_t stageIndex) {
  DependencyInjector::InjectObject(*this);
  stageIndex_ = stageIndex;
  if (UiPicture* p = background.get()) p->SetPicture(Format("Career/Stage-{0}", stageIndex));
  SetText(stageNumber, std::to_string(stageIndex + 1));
  const auto& career =
      settings && settings->Profile() ? settings->Profile()->Career : Ptr<wire::Career>();
  int32_t current = career ? career->CurrentStageNr() : 0;
  if (stageIndex == current && career && career->CurrentStage()) {
    const auto& races = career->CurrentStage()->Races();
    SetText(progress, ProgressText(career->CurrentRaceNr(), races ? races->Count() : 0));
  }
  SetActive(progressRoot, stageIndex == current);
  // The band names the stage's boss.
  SetText(title, Localize(CareerRaceTile::BossCharacterId(stageIndex)));
  if (CareerStageTileSkeleton* s = TileSkeleton()) {
    s->SampleState(stageIndex < current    ? "Completed"
                   : stageIndex == current ? "Normal"
                                           : "Locked");
  }
  // The reward panel stays hidden until InitRewards gets a stage record, so a plain tile in the
  // list shows none.
  SetActive(cashReward, false);
}

// Shows what the stage pays. The steps depend on each other: the prize car is shown or hidden
// first, the licence row then takes its place from that, and the picture is fitted last, when it
// is settled which rows are visible.
void CareerStageTile::InitRewards(const Ptr<wire::CareerStageInfo>& stage, int32_t stageIndex) {
  SetActive(cashReward, static_cast<bool>(stage));
  if (!stage || !stage->StageAward()) return;
  SetText(cashRewardText, Cash(stage->StageAward()->Funds()));
  const auto& cars = stage->StageAward()->PrizeCars();
  // Only the first prize car gets a card; a missing list, an empty one or a null first entry
  // leaves the card hidden.
  Ptr<GameEventOpponentModel> card = cars && cars->Count() > 0 && (*cars)[0]
                                         ? OpponentModelFiller::FillCarModel((*cars)[0]->CarId())
                                         : nullptr;
  prizeCar->GameObject()->SetActive(static_cast<bool>(card));
  if (card) prizeCar->Init(card.get());
  InitLicenseReward(stageIndex);
  FitPictureAboveRewards();
}

// The rewards stand in a column over the lower part of the tile; the picture above them shrinks,
// keeping its top edge and its middle, until its lower edge clears the column's topmost row.
void CareerStageTile::FitPictureAboveRewards() {
  UiRect* tile = GameObject()->GetComponent<UiRect>();
  UiRect* picture = background ? background->GameObject()->GetComponent<UiRect>() : nullptr;
  UiRect* panel = cashReward ? cashReward->Parent()->GetComponent<UiRect>() : nullptr;
  if (!tile || !picture || !panel || !cashReward->ActiveSelf()) return;
  // The template's own geometry, in the tile's units: the header is placed before any layout.
  const ui::Rect self{0, 0, tile->Size().x, tile->Size().y};
  // The column is resolved within the tile and each row within the column, so that all edges
  // compared below are in the same units.
  const ui::Rect column = panel->Resolve(self);
  // A row may reach above the column's own upper edge, so the topmost edge is the smallest y0 of
  // the column and its visible rows. Hidden rows don't count, or the picture would shrink for
  // nothing.
  float top = column.y0;
  for (SceneObject* row :
       {licenseRewardTitleGO.get(), prizeCar ? prizeCar->GameObject() : nullptr}) {
    UiRect* r = row && row->ActiveSelf() ? row->GetComponent<UiRect>() : nullptr;
    if (r) top = std::min(top, r->Resolve(column).y0);
  }
  constexpr float kGap = 8;
  const ui::Rect shown = picture->Resolve(self);
  // A picture that already ends at least kGap above the rows keeps its scale; one without height
  // would divide by zero below.
  if (shown.Height() <= 0 || shown.y1 + kGap <= top) return;
  // With the picture from 0 to 200 and the topmost row at 158, the scale is (158 - 8 - 0) / 200 =
  // 0.75, and the picture ends at 150. Rows that reach above the picture's upper edge give 0 and
  // not a negative scale, which would mirror it.
  const float scale = std::max(0.0f, (top - kGap - shown.y0) / shown.Height());
  picture->SetScale({scale, scale});
}

void CareerStageTile::InitLicenseReward(int32_t stageIndex) {
  SceneObject* templ = licenseIconTemplate.get();
  // The template only serves as a pattern for the badges; each copy is switched on by itself
  // below.
  templ->SetActive(false);
  Ptr<List<Ptr<wire::CarClassTier>>> classes = CareerStageExtenstion::LicenseReward(stageIndex);
  const bool any = classes && classes->Count() > 0;
  SetActive(licenseRewardTitleGO, any);
  // The row takes the prize car's place when the stage pays no car, else sits above it (a
  // smaller y is higher on the tile).
  UiRect* row = licenseRewardTitleGO->GetComponent<UiRect>();
  UiRect* car = prizeCar->GameObject()->GetComponent<UiRect>();
  if (row && car) {
    const bool carShown = prizeCar->GameObject()->ActiveSelf();
    // The position is worked out from the car's and not from the row's own, so repeated calls
    // don't push the row further up. With the car at y 100 and a row 40 high, the row stands at 52
    // above a shown car and at 100 in place of a hidden one.
    row->SetPos(car->Pos() - glm::vec2(0, carShown ? row->Size().y + 8 : 0));
  }
  if (!any || !templ->Parent()) return;
  for (const Ptr<wire::CarClassTier>& pair : *classes) {
    if (!pair) continue;
    Ptr<SceneObject> badge = Instantiate(*templ, templ->Parent());
    badge->SetName("License-" + std::string(wire::EnumName(pair->CarClass())));
    badge->SetActive(true);
    ClassBadges::Show(*badge, pair->CarClass(), pair->Tier());
  }
}

CareerStageTileSkeleton* CareerStageTile::TileSkeleton() const {
  return GameObject()->GetComponent<CareerStageTileSkeleton>();
}

ui::Rect CareerStageTile::Rect() const {
  UiRect* r = GameObject()->GetComponent<UiRect>();
  // Without a UiRect the result is an empty rectangle, not an error.
  return r ? r->WorldRect() : ui::Rect{};
}

void CareerStageTile::OnTap() {
  const auto& career =
      settings && settings->Profile() ? settings->Profile()->Career : Ptr<wire::Career>();
  int32_t current = career ? career->CurrentStageNr() : 0;
  // Finished stages ignore the tap; the current stage and those ahead report it, so a locked stage
  // can still be opened for a look at its races.
  if (stageIndex_ >= current) OnClicked.Fire(this);
}

// --- race tile skeleton ---------------------------------------------------------------------

void CareerRaceTileSkeleton::SampleDisbled() {
  SampleEnd(planimator.get(), "Normal");
}
void CareerRaceTileSkeleton::SampleHighlighted() {
  SampleEnd(planimator.get(), "Highlighted");
}
void CareerRaceTileSkeleton::SampleComplete() {
  SampleEnd(planimator.get(), "RaceComplete");
}

void CareerRaceTileSkeleton::PlayComplete(Callback<> done) {
  PlayState(planimator.get(), "RaceComplete", std::move(done));
}

void CareerRaceTileSkeleton::PlayHighlighted(Callback<> done) {
  PlayState(planimator.get(), "Highlighted", std::move(done));
}

ui::Rect CareerRaceTileSkeleton::Rect() const {
  UiRect* r = GameObject()->GetComponent<UiRect>();
  return r ? r->WorldRect() : ui::Rect{};
}

// --- race tile ------------------------------------------------------------------------------

std::string CareerRaceTile::BossCharacterId(int32_t stageIndex) {
  // An index outside the table, negative ones included, gets this fallback, so callers may pass
  // any stage number. Stage tiles use the same id as the key of their title.
  if (stageIndex < 0 || stageIndex >= static_cast<int32_t>(std::size(kBosses))) {
    return "clan-leader";
  }
  return kBosses[stageIndex];
}

// The stage's funds are taken off only when the race's are larger: 500 against 300 shows 200,
// while 300 against 500 shows the full 300. A missing prize counts as 0, and the result never
// turns negative through the subtraction.
int32_t CareerRaceTile::ShownFunds(const Ptr<wire::Prize>& raceAward,
                                   const Ptr<wire::Prize>& stageAward) {
  int32_t race = raceAward ? raceAward->Funds() : 0;
  int32_t stage = stageAward ? stageAward->Funds() : 0;
  return race > stage ? race - stage : race;
}

CareerRaceTileSkeleton* CareerRaceTile::TileSkeleton() const {
  return GameObject()->GetComponent<CareerRaceTileSkeleton>();
}

// Fills the tile for one race, and may run again on the same tile. The indices and the bet flag
// are set before CheckRestrictions or RefreshStatus, which read them.
void CareerRaceTile::Init(const Ptr<wire::CareerStageInfo>& stage, int32_t stageIndex,
                          const Ptr<wire::CareerRaceInfo>& race, int32_t raceIndex,
                          int32_t currentRaceIndex) {
  DependencyInjector::InjectObject(*this);
  race_ = race;
  raceIndex_ = raceIndex;
  currentRaceIndex_ = currentRaceIndex;
  // Restrictions from an earlier fill must go: only the due race gets new ones below, and while
  // they are null CurrentCarApplies is false, which keeps the bet hidden on the other tiles.
  eventRestrictions_ = nullptr;
  if (CareerRaceTileSkeleton* s = TileSkeleton()) {
    if (currentRaceIndex < raceIndex) {
      s->SampleDisbled();
    } else if (currentRaceIndex > raceIndex) {
      // A race won before: lit as the due one, with the tick it got when it was won, so that it
      // reads as won whenever the list opens, not only just after the win.
      s->SampleComplete();
    } else {
      s->PlayHighlighted();
    }
  }
  isBetRace_ = race && race->HasBetInFunds();
  SetActive(betRoot, isBetRace_);
  if (isBetRace_) SetText(betCost, Cash(race->BetInFunds()));
  if (raceIndex == currentRaceIndex) {
    CheckRestrictions();
  } else {
    RefreshStatus();
  }
  SetText(raceNumLabel, Format("{0:00}", raceIndex + 1));
  FillOpponent(stageIndex, raceIndex);
  FillRewards(stage);
  bossImage->GameObject()->SetActive(raceIndex == 9);
  bossImage->SetPicture("Characters/" + BossCharacterId(stageIndex));
}

void CareerRaceTile::OnEnable() {
  // Init may not have run when the tile is first enabled, hence the test. Later, the current car
  // may have changed while the tile was hidden, so the marks and text are worked out again.
  if (race_) RefreshStatus();
}

// Builds the restrictions afresh from the profile's current stage, not from the stage given to
// Init, and is therefore meant for the due race alone. If the config skips the check, or the stage
// names no classes, an empty set is passed on.
void CareerRaceTile::CheckRestrictions() {
  eventRestrictions_ = New<EventRestrictions>();
  auto classes = New<Set<Ptr<wire::CarClassTier>>>();
  bool skip = settings && settings->Config() && settings->Config()->GetThriftData() &&
              settings->Config()->GetThriftData()->SkipCarClassTierCheckInCareer();
  const auto& career =
      settings && settings->Profile() ? settings->Profile()->Career : Ptr<wire::Career>();
  if (!skip && career && career->CurrentStage() && career->CurrentStage()->Restrictions()) {
    if (const auto& tiers = career->CurrentStage()->Restrictions()->CarClassTiers()) {
      classes = tiers;
    }
  }
  if (settings) eventRestrictions_->FillCareerRestrictions(classes, *settings);
  RefreshStatus();
}

bool CareerRaceTile::CurrentCarApplies() const {
  // The crew racer's car is away at work and does not race.
  return eventRestrictions_ && settings &&
         eventRestrictions_->CurrentCarApplies(*settings,
                                               DependencyInjector::Resolve<CrewManager>().get());
}

// Sets marks and text from the race's place and the current car. With race index 4 due, index 3
// reads as completed, 4 has the active background and the text of its next action, and 5 shows the
// lock with its state text hidden.
void CareerRaceTile::RefreshStatus() {
  bool applies = CurrentCarApplies();
  bool due = raceIndex_ == currentRaceIndex_;
  SetActive(betRoot, applies && isBetRace_);
  SetActive(lockIcon, currentRaceIndex_ < raceIndex_);
  SetActive(activeBackground, due);
  SetActive(inactiveBackground, !due);
  SetActive(raceStateRoot, raceIndex_ <= currentRaceIndex_);
  std::string key;
  if (due) {
    // The three cases follow the same tests in the same order as CheckCar. They have to change
    // together, or the button would promise something other than what its tap does.
    if (applies) {
      key = DefaultRaceTextLocalizationKey;
    } else if (eventRestrictions_ && eventRestrictions_->HaveExactApplicablePlayerCars()) {
      key = "buttonChangeCar";
    } else {
      key = "buttonLabelCarDealer";
    }
  } else if (raceIndex_ < currentRaceIndex_) {
    key = "labelCompleted";
  }
  SetText(raceStateText, key.empty() ? std::string() : Localize(key));
}

// Writes the opponent's rank, name and car. The name comes from a key counted from 1: stage index
// 2 and race index 9 look up "3-10-opponent". Without an opponent car the rank shows 0.
void CareerRaceTile::FillOpponent(int32_t stageIndex, int32_t raceIndex) {
  const auto& game = race_ ? race_->Opponent() : Ptr<wire::ShortOpponentGame>();
  const auto& car = game ? game->OpponentCar() : Ptr<wire::ShortOpponentCar>();
  int32_t rank = car ? car->PotentialRank() : 0;
  SetText(opponentRankLabel, Format("{0}{1}", std::string(UiFormat::CPR_ICON_SDF), rank));
  SetText(opponentNameLabel, Localize(Format("{0}-{1}-opponent", stageIndex + 1, raceIndex + 1)));
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  Ptr<Cars::Car> stock = car && settings->Cars() ? settings->Cars()->Item(car->CarId()) : nullptr;
  // If the catalogue doesn't know the car, the picture and class icon keep what they showed
  // before.
  if (stock) {
    CarAssetManager::ShowThumbnail(carImg.get(), assets->GetCarThumbnail(stock));
    if (opponentClassIcon) {
      wire::CarClassTier classTier;
      classTier.SetCarClass(stock->Class());
      classTier.SetTier(stock->Tier());
      if (Ptr<UiSprite> logo = assets->GetClassTierLogo(classTier))
        opponentClassIcon->SetPicture(logo->PictureName());
    }
  }
}

namespace {

bool HasActiveChild(SceneObject* parent) {
  if (!parent) return false;
  // Null entries and inactive children don't count, so a row with nothing visible in it is hidden
  // as a whole.
  for (const Ptr<SceneObject>& c : parent->Children())
    if (c && c->ActiveSelf()) return true;
  return false;
}

}  // namespace

void CareerRaceTile::FillRewards(const Ptr<wire::CareerStageInfo>& stage) {
  const auto& award = race_ ? race_->Award() : Ptr<wire::Prize>();
  const auto& stageAward = stage ? stage->StageAward() : Ptr<wire::Prize>();
  SceneObject* rewards = rewardsParent.get();
  SceneObject* boosters = boostersParent.get();
  // The race pays what it adds to the stage's own award; the record itself stays as it is.
  Ptr<wire::Prize> shown = award ? wire::Clone(award) : nullptr;
  // This changes the copy only. Written to the award itself, the reduced sum would end up in the
  // profile's record, and each further fill would subtract the stage's funds again.
  if (shown) shown->SetFunds(ShownFunds(award, stageAward));
  auto items = PrizeExtention::ExtractPrizes(shown, nullptr);
  auto rewardItems = New<List<Ptr<Object>>>();
  auto boosterItems = New<List<Ptr<Object>>>();
  for (const Ptr<Object>& item : *items) {
    (dynamic_cast<wire::PrizeCarBooster*>(item.get()) ? boosterItems : rewardItems)->Add(item);
  }
  // A tile that is filled again (the boss tile, at every fill) starts from empty rows.
  TransformExtensions::DestroyEachChild(rewards);
  TransformExtensions::DestroyEachChild(boosters);
  if (rewards) rewardsManager->SpawnRewards<MiniRewardController>(rewardItems, rewards);
  if (boosters) rewardsManager->SpawnRewards<MiniRewardController>(boosterItems, boosters);
  // Taken from the stage's own race count, so it holds for stages of any length: with ten races it
  // is index 9.
  bool lastRace = stage && stage->Races() && raceIndex_ == stage->Races()->Count() - 1;
  bool carReward =
      lastRace && stageAward && stageAward->PrizeCars() && stageAward->PrizeCars()->Count() > 0;
  // On the last race a prize car takes the place of both reward rows; otherwise a row shows only
  // if it has something visible.
  if (rewards) rewards->SetActive(!carReward && HasActiveChild(rewards));
  if (boosters) boosters->SetActive(!carReward && HasActiveChild(boosters));
  SetActive(carsParent, carReward);
  if (carReward) {
    SetText(carsText, Localize("labelPrizeCar"));
    const Ptr<wire::PrizeCar>& prize = (*stageAward->PrizeCars())[0];
    Ptr<Cars::Car> car =
        prize && settings->Cars() ? settings->Cars()->Item(prize->CarId()) : nullptr;
    if (CarInfoView* view = carInfoView.get()) {
      // A prize the catalogue doesn't know hides the car view, while the prize caption stays.
      view->GameObject()->SetActive(static_cast<bool>(car));
      if (car) view->UpdateInfo(*car, 0, nullptr);
    }
  }
  // This only logs: the cards have been made by now and none is dropped. Boosters have their own
  // row and are not counted.
  if (rewardItems->Count() > MAX_NUMBER_OF_REWARDS) {
    Log::Warning(Format("To Many rewards, max rewards {0} showing rewards {1}",
                        MAX_NUMBER_OF_REWARDS, rewardItems->Count()));
  }
}

void CareerRaceTile::OnTap() {
  // Only the due race reacts; completed and locked ones ignore the tap.
  if (raceIndex_ != currentRaceIndex_) return;
  if (isBetRace_ && race_) {
    // The bet is staked in cash; the shop's screens take over when the funds are short.
    auto bet = New<wire::Price>();
    bet->SetAmount(race_->BetInFunds());
    // The way on to CheckCar is handed over as a callback, so the car and engine are looked at
    // only after the funds check has passed.
    DependencyInjector::Resolve<PriceManager>()->CheckFunds(
        bet, {{this, &CareerRaceTile::CheckCar}}, {}, false, false);
    return;
  }
  CheckCar();
}

// Sends the player on by the current car: a fitting one goes to the engine check, a fitting one
// elsewhere in the garage opens the car choice, and none at all leads to the dealer.
void CareerRaceTile::CheckCar() {
  if (CurrentCarApplies()) {
    CheckEngine();
  } else if (eventRestrictions_ && eventRestrictions_->HaveExactApplicablePlayerCars()) {
    OpenCarChoice();
  } else {
    OpenCarDealer();
  }
}

void CareerRaceTile::CheckEngine() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car && car->Thrift()->EngineBlown() && uiManager) {
    // After the repair screen the way goes back to CheckCar, not straight to the race: the car is
    // tested again, and a still blown engine opens the screen once more.
    RepairChoiceScreen::Open(*uiManager, {{this, &CareerRaceTile::CheckCar}}, {});
    return;
  }
  RunRace();
}

void CareerRaceTile::RunRace() {
  RaceFunnelAnalytics::SendSelectingRace(OnboardingFunnelAnalytics::CurrentStage(),
                                         OnboardingFunnelAnalytics::CurrentRace());
  Ptr<CareerManager> career = careerManager.ptr();
  if (!career) return;
  // The race loads only from this callback, after the manager is done with its messages. The event
  // type is stored before the load starts, and the loading step is reported here, apart from the
  // selecting step above, so that the two mark different moments.
  career->ProcessBeforeRace({{this, [this] {
                                if (settings->Profile() && settings->Profile()->CrossSessionData)
                                  settings->Profile()->CrossSessionData->SetLastPlayedEventType(
                                      static_cast<int32_t>(wire::EventType::CAREER));
                                if (UIPlaySound* sound = audioClip.get()) sound->Play();
                                RaceFunnelAnalytics::SendLoadingRace(
                                    OnboardingFunnelAnalytics::CurrentStage(),
                                    OnboardingFunnelAnalytics::CurrentRace());
                                CareerRaceLoader::LoadCurrentCareerRace(*settings, *uiManager);
                              }}});
}

void CareerRaceTile::OpenCarChoice() {
  // The first time, the tutorial leads the player to another car and back.
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  // A tutorial that starts takes over the whole step, so the car choice must not open on top of
  // it. Both ways end in AfterCarChoice.
  if (tutorials && tutorials->StartTutorial(wire::TutorialType::FIRST_SWITCH_CAR, 0,
                                            {{this, &CareerRaceTile::AfterCarChoice}}))
    return;
  if (auto* select = uiManager->Open<CarSelectScreen>())
    select->InitCustomFilter(eventRestrictions_, {{this, &CareerRaceTile::AfterCarChoice}});
}

void CareerRaceTile::AfterCarChoice() {
  // The car may have changed: the marks and the text follow it. A bet race waits for another
  // tap, as its stake is taken then.
  CheckRestrictions();
  // The car has just been tested against the new restrictions, so this goes straight to the engine
  // check. If the player came back with an unsuitable car, nothing starts and the tile shows the
  // updated text.
  if (!isBetRace_ && CurrentCarApplies()) CheckEngine();
}

void CareerRaceTile::OpenCarDealer() {
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  // The filter is reset before the restriction is set, so that choices from an earlier visit to
  // the dealer don't hide cars that suit this race.
  filter->Reset();
  if (eventRestrictions_) filter->SetEventRestriction(*eventRestrictions_);
  RaceFunnelAnalytics::SendSelectingRace(OnboardingFunnelAnalytics::CurrentStage(),
                                         OnboardingFunnelAnalytics::CurrentRace());
  CareerRaceLoader::OpenCarDealer(*uiManager);
}
