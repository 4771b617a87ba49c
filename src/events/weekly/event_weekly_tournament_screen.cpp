/*
 * Shows the weekly tournament's briefing in one of three states: finished, open to the current car
 * with the player's standing, or closed to it with the requirements to meet. InitBriefing chooses
 * the state from the event model and can run again on the same screen, so it also hides what the
 * other states had shown. When the screen returns after a car change, or the event's timer ends,
 * the events are reloaded first; the briefing then starts over or the screen closes. Keyboard
 * navigation follows the visible buttons and borrows a link on the shared top bar, which is taken
 * back on hide and close.
 */
#include "events/weekly/event_weekly_tournament_screen.h"

#include <cmath>
#include <limits>

#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/event_widgets.h"
#include "career/career_race_loader.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_weekly_screen.h"
#include "events/restrictions/event_restrictions.h"
#include "events/weekly/weekly_event_briefing_subviews.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarClassTier.h"
#include "wire/Surface.h"

REFLECT(RequirementCarParameter, Component, FIELD(_validColor), FIELD(_invalidColor),
        FIELD(_header), OPTIONAL(_mark), FIELD(_validMark), FIELD(_invalidMark), OPTIONAL(_value),
        OPTIONAL(_classParent), FIELD(_classIconTemplate));
REFLECT(AvailableWeeklyTournament, Component, FIELD(_availablePanel), FIELD(_opponentCarTexture),
        FIELD(_opponentTimeTitleLabel), FIELD(_opponentTimeLabel), FIELD(_yourBestTimeLabel),
        FIELD(_yourRankLabel));
REFLECT(UnavailableWeeklyTournament, Component, FIELD(_brandParameter), FIELD(_modelParameter),
        FIELD(_classParameter), FIELD(_cprParameter), FIELD(_unavailablePanel),
        FIELD(_carDealerButton), FIELD(_changeCarButton), METHOD(OpenCarDealer),
        METHOD(OpenGarage));
// StartRace, OpenLeaderboard and OpenGarage are registered by name, so renaming one here must go
// together with the data that calls it.
REFLECT(EventWeeklyTournamentScreen, EventBriefingBaseV2, FIELD(_distanceIconsSettings),
        FIELD(_unavailableState), FIELD(_availableState), FIELD(_finishedState),
        FIELD(_finishedTitle), FIELD(_eventTimer), FIELD(_distanceIcon), OPTIONAL(_distanceText),
        FIELD(_rainIcon), FIELD(_leaderboardButton), FIELD(_closeButton), METHOD(StartRace),
        METHOD(OpenLeaderboard), METHOD(OpenGarage));
template const TypeInfo& ScreenType<EventWeeklyTournamentScreen>();

namespace {

void SetShown(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* object = o.get()) object->SetActive(shown);
}

template <class T>
void ShowOf(const Ref<T>& c, bool shown) {
  if (T* component = c.get()) component->GameObject()->SetActive(shown);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

// Only values within float epsilon of zero, about 0.0000001, count as nil. A gap of 0.001 seconds,
// the smallest step the three decimals can show, is still a real gap.
bool Nil(float value) {
  return std::fabs(value) <= std::numeric_limits<float>::epsilon();
}

// The id of the player's current car, 0 without one.
int64_t CurrentCarId(Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->Id() : 0;
}

std::string SecondsText(float seconds) {
  return LocalizationExtensions::ToLocalizedSec(seconds, 3, false);
}

}  // namespace

// --- requirement line ---

void RequirementCarParameter::SetValue(const std::string& text, bool valid) {
  SetText(_value, text);
  UpdateValidState(valid);
}

// Colour and mark change together. The mark is optional, but the header is used unchecked and must
// be set by the template.
void RequirementCarParameter::UpdateValidState(bool valid) {
  _header->SetColor(valid ? _validColor : _invalidColor);
  if (UiPicture* mark = _mark.get()) {
    mark->SetPicture(valid ? _validMark : _invalidMark);
    mark->SetColor(valid ? _validColor : _invalidColor);
  }
}

// Has to run before the classes are listed anew, since CreateClass only appends and old badges
// would stay beside the new ones.
void RequirementCarParameter::ClearClasses() {
  for (const Ref<SceneObject>& icon : _restrictedClasses)
    if (SceneObject* o = icon.get()) Destroy(o);
  _restrictedClasses.clear();
}

void RequirementCarParameter::CreateClass(const wire::CarClassTier& classTier) {
  SceneObject* parent = _classParent.get();
  Ptr<Template> badge = parent ? Resources::LoadTemplate(_classIconTemplate) : nullptr;
  Ptr<SceneObject> icon = badge ? badge->Instantiate(parent) : nullptr;
  if (!icon) return;
  // The number is the count of badges so far, so after ClearClasses the names begin again at
  // Class-0.
  icon->SetName("Class-" + std::to_string(_restrictedClasses.size()));
  // The badge is filled before it is activated, so it does not appear with the template's own
  // content.
  ClassBadges::Show(*icon, classTier.CarClass(), classTier.Tier());
  icon->SetActive(true);
  _restrictedClasses.emplace_back(icon.get());
}

// --- the standing ---

std::string AvailableWeeklyTournament::GetBestTime(float best, float rival,
                                                   const std::string& noTime,
                                                   const std::string& slower,
                                                   const std::string& faster,
                                                   const std::string& close) {
  // A best time of zero means that no time has been set, so there is nothing to compare with the
  // rival.
  if (Nil(best)) return noTime;
  std::string text = SecondsText(best);
  const float gap = GetDiffTime(best, rival);
  if (Nil(gap)) return text;
  // A positive gap takes the slower opening and a negative one the faster. Init passes a red tag
  // ending in a plus sign for slower and a green tag without a sign for faster, so a gap of 0.5
  // gets its plus from the tag. Equal times returned above, without any gap.
  return text + " " + (gap > 0 ? slower : faster) + SecondsText(gap) + close;
}

void AvailableWeeklyTournament::Init(const Ptr<GameShortTermEventModel>& model) {
  // Stored even when null, so the view does not hold on to an earlier event; the labels then keep
  // their text.
  _eventModel = model;
  if (!model) return;
  SetText(_opponentTimeTitleLabel,
          Localize(model->OpponentIsPlayer ? LabelWEBeatYourBest : LabelWENextRiv));
  if (UiPicture* picture = _opponentCarTexture.get()) {
    // A rival car the catalogue does not know shows the unknown car.
    Ptr<Cars::Car> car =
        _settings && _settings->Cars() ? _settings->Cars()->Item(model->OpponentCarId) : nullptr;
    // Without an asset manager there is no texture at all, not even the unknown car's.
    Ptr<Texture2D> texture = _carAssetManager ? (car ? _carAssetManager->GetCarThumbnail(car)
                                                     : _carAssetManager->GetUnknownThumbnail())
                                              : nullptr;
    CarAssetManager::ShowThumbnail(picture, texture);
  }
  SetText(_opponentTimeLabel, SecondsText(model->NextOpponentRival));
  SetText(_yourBestTimeLabel,
          GetBestTime(model->YourBestTime, model->NextOpponentRival, Localize(LabelNoRecords),
                      std::string("<") + RedColor + ">+", std::string("<") + GreenColor + ">",
                      "</color>"));
  // Places count from 1, so 0 or less means unranked and shows labelNA.
  SetText(_yourRankLabel,
          model->YourPosition < 1 ? Localize("labelNA") : std::to_string(model->YourPosition));
}

void AvailableWeeklyTournament::Enable() {
  SetShown(_availablePanel, true);
}

// --- the requirements ---

void UnavailableWeeklyTournament::Init(const Ptr<GameShortTermEventModel>& model) {
  // Set before SetUpButtons, which reads the model from this member, as OpenCarDealer does later.
  _eventModel = model;
  // Called ahead of the rules check so that the buttons are settled even for an event without
  // restrictions.
  SetUpButtons();
  const EventRestrictions* rules = model ? model->EventRestrictions.get() : nullptr;
  if (!rules) return;
  // Shown regardless of whether the car qualifies; for a raceable event InitBriefing hides the
  // panel again right after this call.
  SetShown(_unavailablePanel, true);
  if (auto* brand = _brandParameter.get())
    brand->InitBrand(rules->CarBrandRestriction, rules->CarBrandPassed);
  if (auto* carModel = _modelParameter.get())
    carModel->InitModel(rules->CarModelRestriction, rules->CarModelPassed);
  // The bounds are made into text first because each carries a ^ in front of the number.
  if (auto* cpr = _cprParameter.get())
    cpr->InitCPR(Format("{0:0} - {1:0}", "^" + std::to_string(rules->CarCPRMin),
                        "^" + std::to_string(rules->CarCPRMax)),
                 rules->CarCPRPassed);
  if (auto* classes = _classParameter.get()) {
    // The briefing may be filled more than once, so the previous badges are removed before the
    // current tiers are added.
    classes->ClearClasses();
    for (const Ptr<wire::CarClassTier>& tier : rules->CarClassesRequired)
      if (tier) classes->CreateClass(*tier);
    classes->UpdateValidState(rules->CarClassPassed);
  }
}

// Shows at most one button: change car when the player owns a car that fits, otherwise the dealer.
// A raceable event hides both. With no model or no rules the dealer button is shown.
void UnavailableWeeklyTournament::SetUpButtons() {
  const GameShortTermEventModel* model = _eventModel.get();
  const EventRestrictions* rules = model ? model->EventRestrictions.get() : nullptr;
  const bool raceable = model && model->IsRaceable;
  if (rules && rules->HaveExactApplicablePlayerCars()) {
    ShowOf(_carDealerButton, false);
    ShowOf(_changeCarButton, !raceable);
  } else {
    ShowOf(_changeCarButton, false);
    ShowOf(_carDealerButton, !raceable);
  }
}

void UnavailableWeeklyTournament::Disable() {
  SetShown(_unavailablePanel, false);
}

void UnavailableWeeklyTournament::OpenCarDealer() {
  // The dealer lists only cars that meet every one of the event's non-empty requirement lists,
  // not those that meet any one of them as its own filters do.
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  // The conditions object is replaced on each opening, and the event's restrictions are then
  // handed to the filter that uses it.
  filter->ChangeFilterConditions(New<EventsFilterConditions>());
  if (_eventModel && _eventModel->EventRestrictions)
    filter->SetEventRestriction(*_eventModel->EventRestrictions);
  if (Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>())
    CareerRaceLoader::OpenCarDealer(*ui);
}

// --- the screen ---

EventWeeklyTournamentScreen::EventWeeklyTournamentScreen() {
  eventType = wire::EventType::SHORT_TERM_LEADERBOARD;
}

const TypeInfo& EventWeeklyTournamentScreen::ModelType() const {
  // Names the same type that InitBriefing casts EventModel to; the two must change together.
  return GameShortTermEventModel::StaticType();
}

void EventWeeklyTournamentScreen::OnAwake() {
  EventBriefingBaseV2::OnAwake();
  // OnClose removes this subscription again.
  if (auto* unavailable = _unavailableState.get())
    unavailable->GarageOpening += {this, &EventWeeklyTournamentScreen::OpenGarage};
}

void EventWeeklyTournamentScreen::InitBriefing() {
  auto model = Cast<GameShortTermEventModel>(EventModel);
  if (!model) return;
  // Remembered so that OnShow can tell whether the car changed while another screen was on top. No
  // car is stored as 0, which differs from no briefing yet, when the optional is empty.
  _briefedCarId = CurrentCarId(settings.get());
  SetShown(_rainIcon, model->Surface && *model->Surface == wire::Surface::WET_ASPHALT);
  if (!icons_) icons_ = Resources::Load<DistanceIconsSettings>(_distanceIconsSettings);
  if (UiPicture* icon = _distanceIcon.get()) {
    // A distance without an icon gives an empty name, and the picture then stays as it was.
    const std::string name = icons_ ? icons_->IconOf(model->Distance) : std::string();
    if (!name.empty()) icon->SetPicture(name);
  }
  SetText(_distanceText, LocalizationExtensions::Localize(model->Distance));
  // An ended week asks nothing of the car and counts down to nothing of its own: it shows the
  // final place and the wait for the next week in place of the standing or the requirements.
  const bool finished = model->IsCompleted;
  if (EventTimer* timer = _eventTimer.get()) {
    timer->GameObject()->SetActive(!finished);
    // An earlier briefing on this screen may have subscribed. Without this, a late end of the
    // timer would close the screen while the final place is being read.
    if (finished) timer->Ended -= {this, &EventWeeklyTournamentScreen::OnTimerEnded};
  }
  SetShown(_finishedTitle, finished);
  if (WeeklyEventBriefingFinishedSubview* view = _finishedState.get()) {
    view->GameObject()->SetActive(finished);
    if (finished) view->Init(model);
  }
  if (!finished) InitEventTimer();
  // Has to come before LinkKeysPastHiddenRace, which looks at whether the race button is active.
  SetRaceButtonActivity(model->IsRaceable);
  // Leaves before the requirements are initialised, because that would bring their panel back on
  // screen. Both other panels are hidden explicitly, as an earlier briefing may have left one of
  // them open.
  if (finished) {
    _unavailableState->Disable();
    if (auto* available = _availableState.get()) SetShown(available->_availablePanel, false);
    LinkKeysPastHiddenRace();
    return;
  }
  // Runs for a raceable event too: SetUpButtons then hides both of its buttons, and the panel that
  // Init has opened is closed just below.
  _unavailableState->Init(model);
  if (model->IsRaceable) {
    _unavailableState->Disable();
    if (auto* available = _availableState.get()) {
      available->Enable();
      available->Init(model);
    }
  } else if (auto* available = _availableState.get()) {
    SetShown(available->_availablePanel, false);
  }
  LinkKeysPastHiddenRace();
}

// A car the event does not admit hides RACE, the keys' first choice. They then start on the
// requirements' button, or on the standings when that is hidden too. Nothing of the briefing
// lies straight below the top bar's back, so down from there leads to that button: keys that
// went up to the bar by Left would otherwise stay in it.
void EventWeeklyTournamentScreen::LinkKeysPastHiddenRace() {
  // The old link goes first. Otherwise it would remain when RACE is visible again, and the check
  // for a link of the bar's own further down would mistake it for one.
  UnlinkBackButton();
  SceneObject* race = buttonRace ? buttonRace->GameObject() : nullptr;
  if (race && race->ActiveSelf()) {
    SelectedItem = race;
    return;
  }
  SceneObject* choice = nullptr;
  if (UnavailableWeeklyTournament* unavailable = _unavailableState.get()) {
    for (UiButton* button :
         {unavailable->_changeCarButton.get(), unavailable->_carDealerButton.get()}) {
      // Asks for the whole hierarchy because hiding the panel leaves the button's own flag on; a
      // button in a hidden panel must not receive the keys.
      if (button && button->GameObject()->ActiveInHierarchy()) {
        choice = button->GameObject();
        break;
      }
    }
  }
  // The standings button is the last resort. With neither available, the selection stays unchanged
  // and the bar gets no link.
  if (!choice && _leaderboardButton) choice = _leaderboardButton->GameObject();
  if (!choice) return;
  SelectedItem = choice;
  TopPanel* panel = uiManager ? uiManager->GetTopPanel() : nullptr;
  UiButton* back = panel ? panel->backButton.get() : nullptr;
  if (!back || back->nav_down) return;  // a link of the bar's own stays
  back->nav_down = choice;
  // Kept so that UnlinkBackButton can recognise the link as this screen's own.
  _backLinkedTo = choice;
}

void EventWeeklyTournamentScreen::UnlinkBackButton() {
  SceneObject* linked = _backLinkedTo.get();
  // Cleared before anything else, so a second call, such as OnHide followed by OnClose, does
  // nothing.
  _backLinkedTo = nullptr;
  if (!linked) return;
  TopPanel* panel = uiManager ? uiManager->GetTopPanel() : nullptr;
  UiButton* back = panel ? panel->backButton.get() : nullptr;
  // Removed only while it still points where this screen set it; a link that someone else has put
  // there since is left alone.
  if (back && back->nav_down.get() == linked) back->nav_down = nullptr;
}

void EventWeeklyTournamentScreen::InitEventTimer() {
  EventTimer* timer = _eventTimer.get();
  if (!timer) return;
  // Removing before adding keeps a single subscription however often the briefing is filled; two
  // would reload the events twice when the timer ends.
  timer->Ended -= {this, &EventWeeklyTournamentScreen::OnTimerEnded};
  // Subscribed ahead of Init so that an end reported while the timer is being set up is heard too.
  timer->Ended += {this, &EventWeeklyTournamentScreen::OnTimerEnded};
  timer->Init(settings.get(), EventModel.get());
}

void EventWeeklyTournamentScreen::StartRace() {
  OnRacePressed();
}

void EventWeeklyTournamentScreen::OpenLeaderboard() {
  if (auto* board = uiManager->Open<LeaderboardWeeklyScreen>()) board->Init(EventModel, GameEvent);
}

void EventWeeklyTournamentScreen::OpenGarage() {
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->OpenCarSelect();
  // Makes the next OnShow reload the events even if the player returns with the same car.
  _garageOpened = true;
}

void EventWeeklyTournamentScreen::OnShow() {
  EventBriefingBaseV2::OnShow();
  // OnHide took the link off the top bar, so it is set anew on each show, even when nothing has
  // changed and the method returns below.
  LinkKeysPastHiddenRace();
  // Back from the car select, opened by the change-car button or by the top bar's car button
  // above the briefing: the car may have changed, so the briefing starts over.
  const bool carChanged = _briefedCarId && *_briefedCarId != CurrentCarId(settings.get());
  // A briefing made for car 7 that comes back with car 9 is reloaded; with car 7 again it is kept,
  // unless the garage was opened from here.
  if (!_garageOpened && !carChanged) return;
  // Cleared before the request, so a later show does not reload again for the same visit.
  _garageOpened = false;
  // The briefing restarts only once the reload is done. It goes through the base class's OnStart
  // instead of calling InitBriefing on the model held so far, which belongs to the previous car.
  gameEventManager->ForceReloadEventsForCurrentCar(
      {{this, [this] { EventBriefingBaseV2::OnStart(); }}});
}

void EventWeeklyTournamentScreen::OnTimerEnded() {
  // Unsubscribed before the reload begins, so another end from the timer cannot start a second
  // reload while the first is under way.
  if (EventTimer* timer = _eventTimer.get())
    timer->Ended -= {this, &EventWeeklyTournamentScreen::OnTimerEnded};
  // The screen closes only after the events are reloaded, so whatever lies beneath it does not
  // come back to the ended state.
  gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}

void EventWeeklyTournamentScreen::OnHide() {
  EventBriefingBaseV2::OnHide();
  // The top bar outlives this screen's turn on display; a link left there would lead the keys to a
  // hidden button.
  UnlinkBackButton();
}

void EventWeeklyTournamentScreen::OnClose() {
  // Repeats the step from OnHide for a close that comes without one, and is harmless after it.
  UnlinkBackButton();
  if (EventTimer* timer = _eventTimer.get())
    timer->Ended -= {this, &EventWeeklyTournamentScreen::OnTimerEnded};
  // Undoes the subscription made in OnAwake, so the subview no longer calls into a closed screen.
  if (auto* unavailable = _unavailableState.get())
    unavailable->GarageOpening -= {this, &EventWeeklyTournamentScreen::OpenGarage};
}
