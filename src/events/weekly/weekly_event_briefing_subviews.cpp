/*
 * Fills the blocks of a leaderboard event's briefing from the model handed to Init: the standing,
 * the final position with its countdown, and the car requirements. The standing is drawn once per
 * Init and keeps no state. The final position stores the next start time, which Update counts down
 * each time it runs until the time is reached; the events are then reloaded and the active screen
 * is closed. The requirements block remembers its last restrictions and a detail-or-list choice,
 * so switching the view is a flip of that choice followed by another Init.
 */
#include "events/weekly/weekly_event_briefing_subviews.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/event_restrictions.h"
#include "events/weekly/event_weekly_tournament_screen.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/settings.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/NotificationConfig.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"

REFLECT(WeeklyEventBriefingNormalSubview, Component, FIELD(opponentCarTexture),
        FIELD(opponentTimeTitleLabel), FIELD(opponentTimeLabel), FIELD(yourBestTimeLabel),
        FIELD(yourPositionLabel));
// The two OPTIONAL entries are reached through Show, which skips a null reference, so a layout
// without them still works.
REFLECT(WeeklyEventBriefingFinishedSubview, Component, OPTIONAL(congratulationsTitle),
        FIELD(positionLabel), OPTIONAL(timerIcon), FIELD(timerLabel));
REFLECT(WeeklyEventBriefingRestrictionsSubview, Component, FIELD(switchAllButton),
        FIELD(brandObject), FIELD(atelierObject), FIELD(modelObject), FIELD(classObject),
        FIELD(cprObject), FIELD(powerObject), FIELD(weightObject), FIELD(brandLogo),
        FIELD(atelierLogo), FIELD(modelPicture), FIELD(brandLabel), FIELD(atelierLabel),
        FIELD(modelLabel), FIELD(cprMinLabel), FIELD(cprMaxLabel), FIELD(powerLabel),
        FIELD(weightLabel), FIELD(classIcons), FIELD(allList), FIELD(brandPassed),
        FIELD(brandFailed), FIELD(atelierPassed), FIELD(atelierFailed), FIELD(modelPassed),
        FIELD(modelFailed), FIELD(classPassed), FIELD(classFailed), FIELD(cprPassed),
        FIELD(cprFailed), FIELD(powerPassed), FIELD(powerFailed), FIELD(weightPassed),
        FIELD(weightFailed), FIELD(allBrandLabel), FIELD(allAtelierLabel), FIELD(allModelLabel),
        FIELD(allPowerLabel), FIELD(allWeightLabel), FIELD(allCprMinLabel), FIELD(allCprMaxLabel),
        FIELD(allClassAny), FIELD(allClassIcons), FIELD(allCprAny), FIELD(allCprRange),
        METHOD(SwitchAllRestrictions));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

// A null reference is skipped, as in SetText, so callers can pass a field without testing it
// first.
void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// The tuning atelier that stands for none.
constexpr int32_t kNoAtelier = 1000;

}  // namespace

// --- standing ---

void WeeklyEventBriefingNormalSubview::Init(const Ptr<GameEventModel>& model) {
  // Both leaderboard kinds share the standing's fields; anything else shows empty.
  auto* standing = dynamic_cast<GameEventWithRestrictionsModel*>(model.get());
  // A null model fails the first cast and lands here as not known. The fields below are read from
  // standing only when known is true; otherwise they stay false or 0.
  const bool known = standing && (dynamic_cast<GameShortTermEventModel*>(standing) ||
                                  dynamic_cast<GameLeagueLeaderboardEventModel*>(standing));
  const bool opponentIsPlayer = known && standing->OpponentIsPlayer;
  const int32_t carId = known ? standing->OpponentCarId : 0;
  const float best = known ? standing->YourBestTime : 0,
              rival = known ? standing->NextOpponentRival : 0;
  const int32_t position = known ? standing->YourPosition : 0;
  SetText(opponentTimeTitleLabel,
          Localize(opponentIsPlayer ? AvailableWeeklyTournament::LabelWEBeatYourBest
                                    : AvailableWeeklyTournament::LabelWENextRiv));
  // The lookup and the thumbnail request are skipped altogether when the layout has no picture to
  // show them in.
  if (UiPicture* picture = opponentCarTexture.get()) {
    // A rival car the catalogue does not know shows the unknown car.
    Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
    CarAssetManager::ShowThumbnail(picture, car ? carAssetManager->GetCarThumbnail(car)
                                                : carAssetManager->GetUnknownThumbnail());
  }
  SetText(opponentTimeLabel, LocalizationExtensions::ToLocalizedSec(rival, 3, false));
  // The gap is best minus rival: 38.512 against 38.100 gives 0.412, above 0, so the player is
  // slower and the red prefix with its plus sign applies. This label takes bracketed colour codes,
  // passed in here together with their closing tag.
  SetText(yourBestTimeLabel, AvailableWeeklyTournament::GetBestTime(
                                 best, rival, Localize("labelNA"), "[FF0000]+", "[00FF00]", "[-]"));
  SetText(yourPositionLabel, position < 1 ? Localize("labelNA") : std::to_string(position));
}

// --- final position ---

int64_t WeeklyEventBriefingFinishedSubview::NextStart(const Settings& settings,
                                                      wire::ServerNotificationType type,
                                                      int64_t now) {
  const Ptr<::Config>& config = settings.Config();
  const auto& record = config ? config->GetThriftData() : nullptr;
  // A missing configuration, record or notification block leaves the list null, and the result is
  // then 0.
  Ptr<List<Ptr<wire::ServerNotification>>> notes =
      record && record->Notification() ? record->Notification()->ServerNotifications() : nullptr;
  int64_t best = 0;
  if (notes)
    for (const Ptr<wire::ServerNotification>& n : *notes) {
      if (!n || n->Type() != type || !n->HasStartTime() || n->StartTime() == 0) continue;
      const int64_t start = n->StartTime();
      // Strictly later than now, so a start falling on the current second is passed over in favour
      // of the following one. With now at 1000 and starts of 900, 1500 and 1200, 900 is dropped,
      // 1500 is taken first and 1200 then replaces it. The test for 0 lets the first candidate in.
      if (start > now && (best == 0 || start < best)) best = start;
    }
  return best;
}

void WeeklyEventBriefingFinishedSubview::Init(const Ptr<GameEventModel>& model) {
  auto* standing = dynamic_cast<GameEventWithRestrictionsModel*>(model.get());
  const bool shortTerm = dynamic_cast<GameShortTermEventModel*>(model.get()) != nullptr;
  // Guards each read of standing below, and relies on both leaderboard kinds deriving from
  // GameEventWithRestrictionsModel.
  const bool known = shortTerm || dynamic_cast<GameLeagueLeaderboardEventModel*>(model.get());
  Show(congratulationsTitle, known && standing->IsInTop);
  const int32_t position = known ? standing->YourPosition : 0;
  SetText(positionLabel, position == 0 ? std::string("--/--") : std::to_string(position));
  // Any model that is not short-term, a null one included, waits for the league notification.
  const auto type = shortTerm ? wire::ServerNotificationType::SHORT_TERM_LEADERBOARD_READY
                              : wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY;
  // Must be set before UpdateTimer, which picks its text by it. Clearing reloading_ as well arms
  // the countdown again for the newly found start.
  nextEventTimestamp_ = NextStart(*settings, type, settings->CurrentServerTimestamp());
  reloading_ = false;
  UpdateTimer();
}

void WeeklyEventBriefingFinishedSubview::UpdateTimer() {
  Show(timerIcon, true);
  if (!timerLabel) return;
  // No start is known, or it has already been reached. No callback is handed over on this path, so
  // it cannot trigger a reload.
  if (nextEventTimestamp_ == 0) {
    timerLabel->SetText(Localize("labelWEsoon"));
    return;
  }
  timerLabel->SetText(DateUtils::LocalizedTimeLeft(
      DateUtils::FromUnixTimestamp(static_cast<int32_t>(nextEventTimestamp_)),
      DateUtils::FromUnixTimestamp(static_cast<int32_t>(settings->CurrentServerTimestamp())),
      DateUtils::TimeFormat::DHM, "00FF00", Localize("labelWEsoon"),
      {{this, &WeeklyEventBriefingFinishedSubview::OnTimeHasCome}}));
}

void WeeklyEventBriefingFinishedSubview::OnTimeHasCome() {
  // Update can bring the countdown here repeatedly, so a call during a reload, or with no start
  // pending, is ignored.
  if (reloading_ || nextEventTimestamp_ == 0) return;
  // Zeroing the time keeps the same start from asking for a second reload. Both fields change
  // before the request goes out, so a completion that ran at once would still leave reloading_
  // false.
  nextEventTimestamp_ = 0;
  reloading_ = true;
  // The next event is on: the events reload and the screen above everything gives way to it.
  gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] {
                                                       reloading_ = false;
                                                       // The active screen is looked up when the reload
                                                       // completes, not when it is requested, so it is
                                                       // whichever one is on top by then, if any.
                                                       if (ScreenController* top =
                                                               uiManager->ActiveScreen())
                                                         top->CloseScreen();
                                                     }}});
}

void WeeklyEventBriefingFinishedSubview::Update() {
  if (!uiManager || !settings) return;
  ScreenController* top = uiManager->ActiveScreen();
  // With no start pending the label is left as it is, except while the active screen is not yet
  // shown.
  if (nextEventTimestamp_ != 0 || (top && !top->Shown())) UpdateTimer();
}

// --- requirements ---

void WeeklyEventBriefingRestrictionsSubview::FillClassIcons(
    SceneObject* list, const std::vector<Ptr<wire::CarClassTier>>& classes) {
  if (!list || list->ChildCount() == 0) return;
  SceneObject* prototype = list->Child(0);
  // Covers both surpluses. Three children and one class show the first child and hide two; one
  // child and three classes show it and add two copies.
  const int count = std::max(list->ChildCount(), static_cast<int>(classes.size()));
  for (int i = 0; i < count; ++i) {
    // ChildCount is read again on each pass because the copies made below enlarge the list.
    SceneObject* child = i < list->ChildCount() ? list->Child(i) : nullptr;
    // A null class hides the child at its index instead of moving later classes forward.
    if (i >= static_cast<int>(classes.size()) || !classes[i]) {
      if (child) child->SetActive(false);
      continue;
    }
    if (!child) child = Instantiate(*prototype, list).get();
    // Needed for reused children hidden by an earlier fill, and for copies taken while the first
    // child was itself hidden.
    child->SetActive(true);
    if (auto* icon = child->GetComponent<UiPicture>())
      icon->SetPicture("sprites/Main/" + CarClassLevelExtensions::GetIconName(*classes[i]));
  }
}

// Draws from scratch each time. showAll_ is not reset here, so a player's choice of the full list
// carries over to new restrictions.
void WeeklyEventBriefingRestrictionsSubview::Init(const Ptr<EventRestrictions>& restrictions) {
  if (restrictions) restrictions_ = restrictions;
  switchAllButton->GameObject()->SetActive(!showAll_);
  // ShowDetail and ShowAllRestrictions activate their own blocks but hide none of the others, so a
  // block from the previous draw would stay visible without this.
  for (const Ref<SceneObject>* block : {&brandObject, &atelierObject, &modelObject, &classObject,
                                        &cprObject, &powerObject, &weightObject, &allList})
    Show(*block, false);
  if (!restrictions_) return;
  const EventRestrictions& r = *restrictions_;
  const bool anyFails = !r.CarBrandPassed || !r.TuningAtelierPassed || !r.CarModelPassed ||
                        !r.CarClassPassed || !r.CarCPRPassed || !r.CarPowerPassed ||
                        !r.CarWeightPassed;
  // The full list also appears when nothing fails, since there is then no failing requirement to
  // detail.
  if (!showAll_ && anyFails)
    ShowDetail();
  else
    ShowAllRestrictions();
}

// Shows the first failure in the order brand, atelier, model, class, CPR, power, weight: if model
// and power both fail, the model alone appears. Needs restrictions_ set and at least one failure,
// because the last branch takes weight without testing it.
void WeeklyEventBriefingRestrictionsSubview::ShowDetail() {
  const EventRestrictions& r = *restrictions_;
  if (!r.CarBrandPassed) {
    Show(brandObject, true);
    // The first required brand stands for the whole list: an id of 7 looks up "brand_7". The
    // resulting name serves both the logo lookup and the label.
    const std::string name = r.CarBrandsRequired.empty()
                                 ? std::string()
                                 : Localize("brand_" + std::to_string(r.CarBrandsRequired[0]));
    brandLogo->SetPicture(carAssetManager->GetBrandLogo(name));
    SetText(brandLabel, name);
  } else if (!r.TuningAtelierPassed) {
    Show(atelierObject, true);
    // An empty list is treated as no atelier, which hides the logo while the label still gets the
    // restriction's text.
    const int32_t atelier =
        r.TuningAteliersRequired.empty() ? kNoAtelier : r.TuningAteliersRequired[0];
    if (UiPicture* logo = atelierLogo.get()) {
      logo->GameObject()->SetActive(atelier != kNoAtelier);
      if (atelier != kNoAtelier) logo->SetPicture(carAssetManager->GetTuningAtelierLogo(atelier));
    }
    SetText(atelierLabel, r.TuningAtelierRestriction);
  } else if (!r.CarModelPassed) {
    Show(modelObject, true);
    // The car stays null when no model is listed, the catalogue is absent or the id is not in it;
    // the unknown thumbnail and an empty name are then shown.
    Ptr<Cars::Car> car = !r.CarModelsRequired.empty() && settings->Cars()
                             ? settings->Cars()->Item(r.CarModelsRequired[0])
                             : nullptr;
    if (UiPicture* picture = modelPicture.get())
      CarAssetManager::ShowThumbnail(picture, car ? carAssetManager->GetCarThumbnail(car)
                                                  : carAssetManager->GetUnknownThumbnail());
    SetText(modelLabel, car ? car->ModelName() : std::string());
  } else if (!r.CarClassPassed) {
    Show(classObject, true);
    FillClassIcons(classIcons.get(), r.CarClassesRequired);
  } else if (!r.CarCPRPassed) {
    Show(cprObject, true);
    SetText(cprMinLabel, std::to_string(r.CarCPRMin));
    SetText(cprMaxLabel, std::to_string(r.CarCPRMax));
  } else if (!r.CarPowerPassed) {
    Show(powerObject, true);
    SetText(powerLabel, r.CarPowerRestriction);
  } else {
    Show(weightObject, true);
    SetText(weightLabel, r.CarWeightRestriction);
  }
}

void WeeklyEventBriefingRestrictionsSubview::ShowAllRestrictions() {
  const EventRestrictions& r = *restrictions_;
  Show(allList, true);
  // Pairs each result with pointers to its two marks. The loop sets both, so a mark left from an
  // earlier draw is turned off when the result changes.
  const std::pair<bool, std::pair<const Ref<SceneObject>*, const Ref<SceneObject>*>> marks[] = {
      {r.CarBrandPassed, {&brandPassed, &brandFailed}},
      {r.TuningAtelierPassed, {&atelierPassed, &atelierFailed}},
      {r.CarModelPassed, {&modelPassed, &modelFailed}},
      {r.CarClassPassed, {&classPassed, &classFailed}},
      {r.CarCPRPassed, {&cprPassed, &cprFailed}},
      {r.CarPowerPassed, {&powerPassed, &powerFailed}},
      {r.CarWeightPassed, {&weightPassed, &weightFailed}}};
  for (const auto& [passed, mark] : marks) {
    Show(*mark.first, passed);
    Show(*mark.second, !passed);
  }
  SetText(allBrandLabel, r.CarBrandRestriction);
  SetText(allAtelierLabel, r.TuningAtelierRestriction);
  SetText(allModelLabel, r.CarModelRestriction);
  SetText(allPowerLabel, r.CarPowerRestriction);
  SetText(allWeightLabel, r.CarWeightRestriction);
  Show(allClassAny, r.CarClassesRequired.empty());
  // The icon list can stay active with no classes required, because FillClassIcons then hides each
  // of its children.
  Show(allClassIcons, true);
  FillClassIcons(allClassIcons.get(), r.CarClassesRequired);
  // The flag decides between "any" and the range, not the bounds, which are written in either
  // case.
  Show(allCprAny, !r.CarCPRRestricted);
  Show(allCprRange, r.CarCPRRestricted);
  SetText(allCprMinLabel, std::to_string(r.CarCPRMin));
  SetText(allCprMaxLabel, std::to_string(r.CarCPRMax));
}

void WeeklyEventBriefingRestrictionsSubview::SwitchAllRestrictions() {
  showAll_ = !showAll_;
  // Null redraws from the stored restrictions; if none were ever given, the blocks are just
  // hidden.
  Init(nullptr);
}
