/*
 * Runs one of the racer's works as a clock with three states: available, in race and cooldown.
 * UpdateState sets the state and the remaining seconds from the profile and the server's time;
 * Update then counts down by frame time through CheckState, which claims the reward when a race
 * ends and calls UpdateState again when a cooldown ends. Init must come first, as the refreshing
 * methods do nothing before it. The two tiles know each other and share the labels and buttons
 * below them, so the selected tile is the one that fills in the chances and sets the buttons.
 */
#include "upgrades/crew/crew_racer_tile.h"

#include <cmath>

#include "cars/car_class_level_extensions.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_labels.h"
#include "teams/teams_manager.h"
#include "tutorial/tutorial_element.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/CrewSpeciality.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/network_common_constants.h"

namespace {

// The crew racer tutorial's mark on a work tile. The tile's toggle does not change when the
// player picks the work already chosen, so the tutorial takes the press itself, by pointer or
// by key.
class CrewRacerWorkTutorialElement : public TutorialElement {
  REFLECTED;

 public:
  // Click and Submit are the pointer and the key form of the same press. While the element is
  // inactive it takes neither.
  bool Handles(UiEventKind kind) const override {
    return IsActive() && (kind == UiEventKind::Click || kind == UiEventKind::Submit);
  }
  void OnEvent(UiEventKind kind, UiPointer&) override {
    if (kind == UiEventKind::Click || kind == UiEventKind::Submit) Press();
  }
};

}  // namespace

REFLECT(CrewRacerWorkTutorialElement, TutorialElement);

REFLECT_ENUM(CrewRacerTile::WorkState, AVAILABLE, COOLDOWN, IN_RACE);
// The chances, buttons and hints below the tiles are the screen's and shared by both tiles: the
// screen's template sets them, a tile alone has none.
REFLECT(CrewRacerTile, Component, FIELD(raceName), FIELD(timerLbl), OPTIONAL(fundsChanceLbl),
        OPTIONAL(boxChanceLbl), OPTIONAL(nextLevelBoxChanceText), OPTIONAL(forceFinishCostText),
        FIELD(workDurationText), OPTIONAL(videAdText), FIELD(bgImage), FIELD(radiantBgImage),
        FIELD(preferredClassIcon), FIELD(cooldownLockGO), FIELD(inRaceLockGO), FIELD(bgLockGO),
        FIELD(selectedImage), FIELD(tileBtn), OPTIONAL(forceBtn), OPTIONAL(startBtn),
        OPTIONAL(racerIsBusyGO), OPTIONAL(racerHoldCarGO), OPTIONAL(workOneBoxGO),
        OPTIONAL(workTwoBoxGO), OPTIONAL(videoAdAccelerateCooldownBtn), FIELD(bgSpiteNames),
        FIELD(raceNames));

namespace {

// Many parts are optional on a tile, so an unset reference is simply passed over.
void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* object = o.get()) object->SetActive(on);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (UiText* t = label.get()) t->SetText(std::move(text));
}

std::string Percent(int32_t value) {
  return std::to_string(value) + "%";
}

// Gives null when any link is missing: profile, crew, racer or details. The member is written even
// if the details are null, which lets UpdateState tell a missing racer from one without details.
Ptr<wire::CrewRacer> RacerDetails(const Settings& settings, Ptr<wire::CrewMember>* member) {
  const Ptr<::Profile>& profile = settings.Profile();
  const auto& crew = profile ? profile->Thrift()->Crew() : nullptr;
  Ptr<wire::CrewMember> racer = crew ? crew->Get(wire::CrewSpeciality::RACER) : nullptr;
  if (member) *member = racer;
  return racer ? racer->RacerDetails() : nullptr;
}

// The index drawn for a new background or race name: never the one shown before.
int32_t DrawIndex(size_t count, int32_t previous) {
  if (count == 0) return 0;
  const int n = static_cast<int>(count);
  int index = Random::Shared().Range(0, n);
  // A repeat moves on to the next entry and wraps at the end: of 4 entries with 3 shown before, a
  // drawn 3 becomes 0. A list of one entry has nothing to move to and stays at 0.
  if (index == previous) index = (previous + 1) % n;
  return index;
}

// Works on its own copy, so the stored list changes only when the result is passed to a setter.
// Gaps are filled with 0: {5} with index 2 and value 7 becomes {5, 0, 7}.
std::vector<int32_t> WithEntry(std::vector<int32_t> values, size_t index, int32_t value) {
  if (values.size() <= index) values.resize(index + 1, 0);
  values[index] = value;
  return values;
}

// A missing entry reads as 0, the same value WithEntry fills gaps with, so a short list and a
// padded one mean the same.
int32_t EntryOf(const std::vector<int32_t>& values, size_t index) {
  return index < values.size() ? values[index] : 0;
}

}  // namespace

void CrewRacerTile::Init(CrewRacerTile* otherWorkTile, wire::CrewRacerWorkType workType) {
  DependencyInjector::InjectObject(*this);
  otherWorkTile_ = otherWorkTile;
  workType_ = workType;
  const auto& config = settings->Config()->GetThriftData()->RacerConfig();
  auto works = config ? config->WorksConfig() : nullptr;
  workConfig_ = works ? works->Get(workType) : nullptr;
  // An empty config takes the place of a missing one, so the methods that run after Init can read
  // workConfig_ without a null test.
  if (!workConfig_) workConfig_ = New<wire::CrewRacerWorkConfig>();
  tileBtn->changed += {this, &CrewRacerTile::OnSelected};
  if (auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>())
    dispatcher->OnResume += {this, &CrewRacerTile::OnResume};
  SetWorkDuration();
  // Must be set before the UpdateState call below, which returns at once while the flag is off.
  initialized_ = true;
  cooldownTime_ = static_cast<float>(workConfig_->CooldownInSeconds());
  UpdateState();
  const Ptr<::Profile>& profile = settings->Profile();
  // Restores the work selected last time. This has to follow UpdateState, because a work in
  // cooldown must not be selected and state_ is known only from there.
  if (profile && profile->CrossSessionData &&
      profile->CrossSessionData->CrewRacerLastSelectedWork() == static_cast<int32_t>(workType) &&
      state_ != WorkState::COOLDOWN)
    SetIsSelected(true);
}

// The tile can be enabled before Init has run, hence the test. Later on, the countdown stands
// still while the tile is disabled, so the time is taken from the server's clock again.
void CrewRacerTile::OnEnable() {
  if (initialized_) UpdateState();
}

// The time spent in the background may not show up in the frame times, so the countdown is set
// anew on return.
void CrewRacerTile::OnResume() {
  if (initialized_) UpdateState();
}

void CrewRacerTile::OnDestroy() {
  if (auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>())
    dispatcher->OnResume -= {this, &CrewRacerTile::OnResume};
  // Only the selected tile stores its work, otherwise the tile destroyed last would overwrite the
  // player's choice.
  if (!initialized_ || !IsSelected() || !settings) return;
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->CrossSessionData)
    profile->CrossSessionData->SetCrewRacerLastSelectedWork(static_cast<int32_t>(workType_));
}

bool CrewRacerTile::IsSelected() const {
  UiToggle* t = tileBtn.get();
  return t && t->IsOn();
}

void CrewRacerTile::SetIsSelected(bool on) {
  tileBtn->SetIsOn(on);
}

// A null car is accepted and sets the bonus back to 0.
void CrewRacerTile::SetSelectedCar(const Ptr<PlayerCar>& car) {
  selectedCar_ = car;
  CalcCarBonusChance();
}

// Each started hour counts in full: 7800 seconds are 2.17 hours and cost 3 hours, so 15 at a price
// of 5 per hour. A negative hourly price gives a negative amount, which OnForceRace and CheckState
// treat as not for sale.
int32_t CrewRacerTile::ForceFinishPremiumAmount() const {
  const int32_t hours = static_cast<int32_t>(std::ceil(timeLeft_ / 3600.0f));
  return forceFinishAmountPerHour_ * hours;
}

// The first CREW_COOLDOWN bonus found shortens the time and any further one is ignored: 10 percent
// off 3600 seconds leaves 3240.
int32_t CrewRacerTile::WorkDurationSeconds() const {
  int32_t seconds = workConfig_ ? workConfig_->WorkTimeInSeconds() : 0;
  const auto& bonuses = teamsManager ? teamsManager->CurrentProfileActiveTeamBonuses : nullptr;
  if (!bonuses) return seconds;
  for (const Ptr<wire::TeamBonus>& bonus : *bonuses) {
    if (!bonus || bonus->Type() != wire::TeamBonusType::CREW_COOLDOWN) continue;
    const float share = 1.0f - static_cast<float>(bonus->Percent()) / 100.0f;
    // Rounds to the nearest whole second; in the default rounding mode an exact half goes to the
    // even neighbour, so 2.5 becomes 2.
    return static_cast<int32_t>(std::nearbyint(share * static_cast<float>(seconds)));
  }
  return seconds;
}

void CrewRacerTile::SetWorkDuration() {
  SetText(workDurationText,
          DateUtils::FormatTime(WorkDurationSeconds(), DateUtils::TimeFormat::DHMS, false));
}

void CrewRacerTile::ShowLocks(bool bg, bool cooldown, bool inRace) {
  ShowObject(bgLockGO, bg);
  ShowObject(cooldownLockGO, cooldown);
  ShowObject(inRaceLockGO, inRace);
}

// Rebuilds everything the tile shows from the profile. It is called from Init, on enable and
// resume, at the end of a cooldown and by the screen after a change, so it must be able to run
// again at any time.
void CrewRacerTile::UpdateState() {
  if (!initialized_ || !settings || !settings->Profile()) return;
  Ptr<wire::CrewMember> racer;
  Ptr<wire::CrewRacer> details = RacerDetails(*settings, &racer);
  if (!racer) {
    Log::Warning("Crew Racer not available for current profile");
    return;
  }
  if (!details) {
    Log::Warning("Crew Racer.RacerDetails is empty");
    return;
  }
  const int64_t now = settings->CurrentServerTimestamp();
  Ptr<wire::CrewRacerWork> entry = details->Works() ? details->Works()->Get(workType_) : nullptr;
  UiToggle* toggle = tileBtn.get();
  if (details->HasCurrentWorkType() && details->CurrentWorkType() == workType_ && entry) {
    // The time is counted from the racer's last use: a work of 3600 seconds begun 600 seconds ago
    // has 3000 left.
    timeLeft_ = static_cast<float>(entry->WorkTimeInSeconds() - (now - racer->LastUseTime()));
    if (timeLeft_ < 0) {
      // Only a tile that was showing the race claims its reward. The state changes before the
      // claim, so neither another refresh nor the next frame claims it a second time.
      if (state_ == WorkState::IN_RACE) {
        state_ = WorkState::AVAILABLE;
        Claim();
      }
      return;
    }
    state_ = WorkState::IN_RACE;
    // Kept as the full length of the progress fill, against which CheckState measures the time
    // left.
    workTime_ = static_cast<float>(entry->WorkTimeInSeconds());
    ShowLocks(true, false, true);
    if (toggle) toggle->SetInteractable(true);
  } else if (entry && now < entry->WorkCooldownEndTime()) {
    state_ = WorkState::COOLDOWN;
    timeLeft_ = static_cast<float>(entry->WorkCooldownEndTime() - now);
    ShowLocks(true, true, false);
    if (toggle) {
      // A work in cooldown can be neither chosen nor left chosen, so its toggle is switched off
      // and the selection passes to the other tile.
      toggle->SetInteractable(false);
      toggle->SetIsOn(false);
    }
    if (CrewRacerTile* other = otherWorkTile_.get()) other->SetIsSelected(true);
  } else {
    timeLeft_ = 0;
    state_ = WorkState::AVAILABLE;
    ShowLocks(false, false, false);
    if (toggle) toggle->SetInteractable(true);
  }
  // No running countdown shows -1 here, so CheckState is made to write the timer label afresh even
  // if the number of seconds has not changed.
  timeLeftSeconds_ = -1;
  UpdateBgAndName();
  Ptr<wire::Price> hourly = settings->GetPrice(workConfig_->SpeedUpPriceId());
  // Without a price entry the hourly amount is 0.
  forceFinishAmountPerHour_ = hourly ? hourly->PremiumAmount() : 0;
  // Cleared first, so that the class and icon of an earlier work do not stay when the new one has
  // no favourite class.
  curPreferredClass_.reset();
  curPrefferedClassIcon_ = nullptr;
  if (entry && entry->HasFavoriteClass()) {
    curPreferredClass_ = entry->FavoriteClass();
    std::optional<std::string> icon = CarClassLevelExtensions::GetIconName(*curPreferredClass_);
    if (icon && uiAssetManager)
      curPrefferedClassIcon_ = uiAssetManager->LoadSpriteFromAtlas(*icon, "Main");
  }
  // Both chances must be set before CalcCarBonusChance, which may write the labels from them
  // straight away. They add up to 100.
  boxChance_ = workConfig_->PrizeboxProbability();
  fundsChance_ = 100 - boxChance_;
  CalcCarBonusChance();
  // The routine waits a frame before it reads the state, so a change made by CheckState just below
  // is already included.
  StartRoutine(SetAdditionalInfo());
  // Must come before UpdateNotifications, which takes its delay from the timeLeftSeconds_ worked
  // out here.
  CheckState();
  UpdateNotifications();
}

void CrewRacerTile::Update() {
  if (initialized_) CheckState();
}

void CrewRacerTile::CheckState() {
  // An available work has no clock. This also stops the frames after a claim from claiming again.
  if (state_ == WorkState::AVAILABLE) return;
  timeLeft_ -= static_cast<float>(Time::deltaTime());
  // Rounded up, so the label shows 1 until the time has really run out. The text is written only
  // when the whole second changes, not in each frame.
  const int32_t whole = static_cast<int32_t>(std::ceil(timeLeft_));
  if (whole != timeLeftSeconds_) {
    timeLeftSeconds_ = whole;
    SetText(timerLbl,
            DateUtils::FormatTime(whole > 0 ? whole : 0, DateUtils::TimeFormat::DHMS, false));
  }
  if (state_ == WorkState::COOLDOWN) {
    if (timeLeft_ <= 0) {
      // The frame count may run ahead of the server's time. UpdateState decides by the latter and
      // sets a new countdown if the cooldown is still on.
      UpdateState();
    } else if (UiPlate* fill = radiantBgImage.get()) {
      // The fill shrinks with the time left: 150 of 600 seconds give 0.25. A cooldown length of 0
      // would divide by zero, so the fill is then 0.
      fill->SetFillAmount(cooldownTime_ > 0 ? timeLeft_ / cooldownTime_ : 0);
    }
    return;
  }
  if (timeLeft_ <= 0) {
    // Set before the claim, so that the next frame leaves at the top of this method.
    state_ = WorkState::AVAILABLE;
    Claim();
    return;
  }
  radiantBgImage->SetFillAmount(workTime_ > 0 ? timeLeft_ / workTime_ : 0);
  // An hour the server prices below zero makes the finish not for sale.
  const int32_t cost = ForceFinishPremiumAmount();
  SetText(forceFinishCostText, cost < 0 ? PriceLabels::NotForSale() : std::to_string(cost));
}

void CrewRacerTile::Claim() {
  if (crewManager) crewManager->ClaimRacerReward(true);
}

// Adds two parts, one for a car of the work's favourite class and one for the car's rating, and
// rewrites the chances if this tile is selected. Without a car or a config the bonus is 0.
void CrewRacerTile::CalcCarBonusChance() {
  carBonusChance_ = 0;
  if (!selectedCar_ || !workConfig_) return;
  Ptr<wire::CrewRacer> details = settings ? RacerDetails(*settings, nullptr) : nullptr;
  Ptr<wire::CrewRacerWork> entry =
      details && details->Works() ? details->Works()->Get(workType_) : nullptr;
  if (entry && entry->HasFavoriteClass()) {
    // The favourite class is a single code for tier and class together, so the car's pair is
    // looked up in the table before the comparison. A pair missing from the table earns no bonus.
    const auto& codes = wire::network_commonConstants::CAR_CLASS_TIER_CODE();
    auto byClass = codes ? codes->Get(selectedCar_->Tier()) : nullptr;
    if (byClass && byClass->Contains(selectedCar_->Class()) &&
        byClass->At(selectedCar_->Class()) == entry->FavoriteClass())
      carBonusChance_ += workConfig_->FavoriteClassBonusPercent();
  }
  int32_t rating = 0;
  if (const Ptr<::Profile>& profile = settings->Profile())
    if (Ptr<wire::LeagueLevelRating> r = profile->GetRating(selectedCar_->Id()))
      rating = r->Rating();
  int32_t best = 0;
  bool found = false;
  // Takes the largest percentage among the thresholds the rating has reached, whatever their
  // order. With 0:0, 100:5 and 200:10, a rating of 150 gives 5. The found flag lets the first
  // reached value replace the starting 0 even if it is lower.
  if (const auto& byRating = workConfig_->BonusPercentByCarRating()) {
    for (const auto& [key, value] : *byRating) {
      if (key > rating) continue;
      if (!found || value > best) best = value;
      found = true;
    }
  }
  carBonusChance_ += best;
  // The labels are shared by both tiles, so one that is not selected must leave them alone.
  if (IsSelected()) UpdatePrizeChances();
}

// The bonus moves chances from the lower prizes to the next level box. With chances of 60 and 40
// and a bonus of 20, funds are 0.8 of 60, so 48; the box gets 0.8 of the remaining 52, cut to 41;
// the next level box gets the other 11. As the last share is the remainder, the sum stays 100, and
// without a bonus it is 0.
CrewRacerTile::Chances CrewRacerTile::PrizeChances() const {
  const float f = static_cast<float>(100 - carBonusChance_) / 100.0f;
  Chances c;
  c.funds = static_cast<int32_t>(f * static_cast<float>(fundsChance_));
  c.box = static_cast<int32_t>(f * static_cast<float>(fundsChance_ + boxChance_ - c.funds));
  c.nextLevelBox = 100 - c.funds - c.box;
  return c;
}

void CrewRacerTile::UpdatePrizeChances() {
  const Chances c = PrizeChances();
  SetText(fundsChanceLbl, Percent(c.funds));
  SetText(boxChanceLbl, Percent(c.box));
  SetText(nextLevelBoxChanceText, Percent(c.nextLevelBox));
}

void CrewRacerTile::OnSelected(bool on) {
  ShowObject(selectedImage, on);
  // Listeners hear only of the tile that was switched on. For the other one the routine started
  // below ends at its first test.
  if (on) Selected.Fire(this);
  StartRoutine(SetAdditionalInfo());
}

Routine CrewRacerTile::SetAdditionalInfo() {
  // Tested before the wait, so a tile that is not selected starts no work on the shared parts.
  if (!IsSelected()) co_return;
  co_await NextFrame{};
  SetText(raceName, curRaceName_);
  if (UiPicture* icon = preferredClassIcon.get()) {
    icon->GameObject()->SetActive(curPrefferedClassIcon_ != nullptr);
    if (curPrefferedClassIcon_) curPrefferedClassIcon_->ApplyTo(icon);
  }
  ShowObject(workOneBoxGO, workType_ == wire::CrewRacerWorkType::RACE_ONE);
  ShowObject(workTwoBoxGO, workType_ == wire::CrewRacerWorkType::RACE_TWO);
  UpdatePrizeChances();
  UpdateAdditionalButtons();
}

void CrewRacerTile::UpdateAdditionalButtons() {
  CrewRacerTile* other = otherWorkTile_.get();
  const bool otherRaces = other && other->State() == WorkState::IN_RACE;
  // There is one racer for both works, so sending is possible only if neither is running. With
  // this work available and the other in race, both the start and the finish button are hidden and
  // the busy note is shown.
  const bool free = state_ == WorkState::AVAILABLE && !otherRaces;
  ShowObject(startBtn, free);
  ShowObject(racerHoldCarGO, free);
  ShowObject(forceBtn, state_ == WorkState::IN_RACE);
  ShowObject(racerIsBusyGO, otherRaces);
  // A video can shorten only a running race, so it is offered neither for a free work nor for a
  // cooldown.
  const bool video = state_ == WorkState::IN_RACE && videoOffersManager &&
                     videoOffersManager->IsActive(wire::VideoOfferType::SPEED_UP_RACER);
  ShowObject(videoAdAccelerateCooldownBtn, video);
  if (video) {
    auto config =
        videoOffersManager->GetVideoOfferConfigByType(wire::VideoOfferType::SPEED_UP_RACER);
    SetText(videAdText, DateUtils::FormatTime(config ? config->SpeedUpTimeInSeconds() : 0,
                                              DateUtils::TimeFormat::TwoNumbersOnly, false));
  }
}

void CrewRacerTile::UpdateBgAndName() {
  const Ptr<::Profile>& profile = settings->Profile();
  CrossSessionData* stored = profile ? profile->CrossSessionData.get() : nullptr;
  if (!stored) return;
  const size_t index = static_cast<size_t>(workType_);
  // A stored mark other than 0 on a work that is now available means a new background and name are
  // due. The mark is cleared along with the draw, so later refreshes keep the same pair. Without a
  // mark the stored pair is applied once, and bgIsSetted_ spares the later calls the same work.
  if (EntryOf(stored->CrewRacerLastWorkState(), index) != 0 && state_ == WorkState::AVAILABLE) {
    stored->SetCrewRacerLastWorkState(WithEntry(stored->CrewRacerLastWorkState(), index, 0));
    stored->SetCrewRacerRaceBg(
        WithEntry(stored->CrewRacerRaceBg(), index,
                  DrawIndex(bgSpiteNames.size(), EntryOf(stored->CrewRacerRaceBg(), index))));
    stored->SetCrewRacerRaceName(
        WithEntry(stored->CrewRacerRaceName(), index,
                  DrawIndex(raceNames.size(), EntryOf(stored->CrewRacerRaceName(), index))));
  } else if (bgIsSetted_) {
    return;
  } else {
    bgIsSetted_ = true;
  }
  SetBgAndName();
}

void CrewRacerTile::SetBgAndName() {
  const Ptr<::Profile>& profile = settings->Profile();
  CrossSessionData* stored = profile ? profile->CrossSessionData.get() : nullptr;
  if (!stored) return;
  const size_t index = static_cast<size_t>(workType_);
  // The stored index may be larger than the list in the template, so it is wrapped on use: index 7
  // with 5 entries shows entry 2. An empty list is skipped, as the remainder by 0 is not defined.
  const size_t bg = static_cast<size_t>(EntryOf(stored->CrewRacerRaceBg(), index));
  const size_t name = static_cast<size_t>(EntryOf(stored->CrewRacerRaceName(), index));
  if (!bgSpiteNames.empty()) {
    bgImage->SetPicture(std::string(BackgroundsPath) + bgSpiteNames[bg % bgSpiteNames.size()]);
  }
  if (!raceNames.empty()) curRaceName_ = Localize(raceNames[name % raceNames.size()]);
  // Each tile names its race whether or not it is the chosen one: a tile without a name reads
  // as an empty slot.
  SetText(raceName, curRaceName_);
}

void CrewRacerTile::UpdateNotifications() {
  if (!notificationManager) return;
  if (state_ != WorkState::IN_RACE) {
    CancelNotificatins();
    return;
  }
  // Never negative, so a work whose time has just run out is announced without delay.
  const int32_t delay = timeLeftSeconds_ > 0 ? timeLeftSeconds_ : 0;
  notificationManager->SendCrewRacerWorkIsDoneNotification(delay,
                                                           Localize("labelRacerReadyNotification"));
  notificationManager->SendCrewRacerTakeThePrizesNotification(
      delay, Localize("labelBoxReadyNotification"));
  // The racer is at work, so the reminder about a long idle time no longer applies.
  notificationManager->CancelNotification(
      static_cast<int32_t>(NotificationId::CrewRacerIdleTooLong));
}

// Uses notificationManager without a test; UpdateNotifications has made it before calling.
void CrewRacerTile::CancelNotificatins() {
  for (auto id : {NotificationId::CrewRacerWorkIsDone, NotificationId::CrewRacerTakeThePrize1,
                  NotificationId::CrewRacerTakeThePrize2, NotificationId::CrewRacerTakeThePrize3})
    notificationManager->CancelNotification(static_cast<int32_t>(id));
}
