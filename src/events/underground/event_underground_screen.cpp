/*
 * Fills the underground challenge's briefing from the event model and moves the player on to the
 * next screen. InitBriefing prepares the not-started view when no opponents are in hand, then
 * UpdateView writes the car, the prize and the rewards and passes control to one of three state
 * handlers, which hide the other two views. A new distance travels from the toggles through
 * NotStartedUndergroundView to the event manager, then by EventDistanceChanged back to the screen,
 * which runs OnStart again. EnterToEvent, ContinueEvent and ClaimEventPrize leave through
 * HandOver.
 */
#include "events/underground/event_underground_screen.h"

#include <algorithm>
#include <array>

#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/rating_ladder_screen.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/underground/event_underground_car_screen.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_reward_screen.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/PrizeConsumable.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RestrictionError.h"
#include "wire/ShortOpponentGames.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/thrift_extensions.h"

REFLECT(NotStartedUndergroundView, Component, FIELD(distanceRanges), OPTIONAL(animator),
        FIELD(raceableState), FIELD(notRaceableState), FIELD(conditionLabel), FIELD(priceLabel),
        FIELD(racesLabel), FIELD(lossesLabel));
REFLECT(UndergroundStateView, Component, OPTIONAL(animator), FIELD(showState), FIELD(distanceIcon),
        FIELD(racesLabel), OPTIONAL(triesLabel), OPTIONAL(triesObject));
REFLECT(ResumeUndergroundView, UndergroundStateView);
REFLECT(CompletedUndergroundView, UndergroundStateView);
REFLECT(EventUndergroundScreen, EventBriefingBaseV2, FIELD(_notStartedUnderground),
        FIELD(_resumeUnderground), FIELD(_completedUnderground), FIELD(_carInfo),
        FIELD(_cashPrizeLabel), FIELD(consumable), FIELD(consumablePrize), FIELD(undergroundReward),
        FIELD(whiteBlueprint), FIELD(blueBlueprint), FIELD(yellowBlueprint), FIELD(blackBlueprint),
        FIELD(whiteTxtCount), FIELD(blueTxtCount), FIELD(yellowTxtCount), FIELD(blackTxtCount),
        FIELD(_continueEventButton), FIELD(_claimPrizeButton), FIELD(_closeButton),
        METHOD(EnterToEvent), METHOD(ContinueEvent), METHOD(ClaimEventPrize), METHOD(Close));

namespace {

void SetShown(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void SetShown(UiButton* button, bool on) {
  if (button) button->GameObject()->SetActive(on);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void Play(const Ref<Planimator>& animator, const std::string& state) {
  if (animator && animator->ContainsState(state)) animator->Play(state);
}

}  // namespace

// --- not started ----------------------------------------------------------------------------

void NotStartedUndergroundView::Awake() {
  CreateRanges();
  Subscribe(true);
}

// The view may be filled while its object is still inactive, before it has woken.
void NotStartedUndergroundView::CreateRanges() {
  DistanceRanges* ranges = distanceRanges.get();
  if (!ranges || rangesCreated_) return;
  // Awake and Init both call this, in either order; the flag makes the second call do nothing, so
  // the toggles are built once.
  rangesCreated_ = true;
  ranges->CreateRanges({wire::Distance::DISTANCE_1_4, wire::Distance::DISTANCE_1_2});
}

void NotStartedUndergroundView::OnDestroy() {
  Subscribe(false);
}

void NotStartedUndergroundView::Subscribe(bool on) {
  DistanceRanges* ranges = distanceRanges.get();
  // Asking twice for the same state changes nothing. Awake and Init both end with Subscribe(true),
  // and a second handler would make one selection change the distance and restart the screen
  // twice.
  if (!ranges || on == subscribed_) return;
  if (on)
    ranges->DistanceSelected += {this, &NotStartedUndergroundView::ChangeEventDistance};
  else
    ranges->DistanceSelected -= {this, &NotStartedUndergroundView::ChangeEventDistance};
  subscribed_ = on;
}

void NotStartedUndergroundView::Init(const Ptr<GameEventModel>& model, GameEventManager* manager,
                                     const Ptr<::GameEvent>& event) {
  CreateRanges();
  // The handler is off while the model's distance is selected; otherwise that selection could run
  // through ChangeEventDistance to Restart and back towards this method. The manager gets the
  // distance directly instead.
  Subscribe(false);
  model_ = model;
  manager_ = manager;
  event_ = event;
  if (model_) {
    distanceRanges->SelectDistance(model_->Distance);
    if (manager) manager->ChangeUndergroudChallengeDistance(model_->Distance, false);
  }
  Subscribe(true);
}

void NotStartedUndergroundView::Show(bool raceable) {
  Play(animator, raceable ? raceableState : notRaceableState);
}

void NotStartedUndergroundView::UpdateView() {
  SetText(conditionLabel, GetDescription());
  if (!model_) return;
  SetText(priceLabel, "~" + model_->EntranceFee);
  SetText(racesLabel, Format("{0} {1}", Localize(MaxRaceLabel), event_ ? event_->RaceCount() : 0));
  SetText(lossesLabel, model_->NumTriesLeft);
}

std::string NotStartedUndergroundView::GetDescription() const {
  Ptr<wire::RestrictionError> error = event_ ? event_->FirstRestrictionError() : nullptr;
  // The error's two lists run in parallel: the place of the chosen distance in RestrictedDistances
  // picks the value in Restrictions. With distances {1/4, 1/2} and values {-1, 900}, the half mile
  // gives index 1 and 900 goes into the requirement text; the quarter mile gives -1 and falls
  // through to the no-opponent text. So do a missing manual distance, an unlisted one and a value
  // list that is too short.
  if (error && event_->ManualDistance && error->RestrictedDistances()) {
    const auto& distances = *error->RestrictedDistances();
    auto at = std::find(distances.begin(), distances.end(), *event_->ManualDistance);
    const auto& values = error->Restrictions();
    if (at != distances.end() && values) {
      const size_t index = static_cast<size_t>(at - distances.begin());
      if (index < values->size()) {
        const int32_t value = (*values)[index];
        if (value >= 0)
          return Format(
              Localize(LabelRequirement),
              Format("{0:0.0}", static_cast<double>(ThriftExtensions::FromFixedFloat(value))));
      }
    }
  }
  return Localize(LabelOpponentNotFound);
}

void NotStartedUndergroundView::ChangeEventDistance(wire::Distance distance) {
  // The manager has to hold the new distance before the event fires, because the screen's handler
  // answers by running its start again.
  if (GameEventManager* manager = manager_.get())
    manager->ChangeUndergroudChallengeDistance(distance, false);
  EventDistanceChanged.Fire();
}

// --- started and completed ------------------------------------------------------------------

void UndergroundStateView::Show() {
  Play(animator, showState);
}

std::string UndergroundStateView::RacesText(const GameEventModel& model) const {
  return Format("{0} {1}", Localize(LabelUnChallRaceCounter), model.NumRacesLeft);
}

std::string CompletedUndergroundView::RacesText(const GameEventModel&) const {
  return Localize(LabelUnChallRaceCounter) + " -/-";
}

// Shared by both state views; RacesText and ShowsTries are the points where the completed view
// differs. A distance without an icon name leaves the picture as it was.
void UndergroundStateView::UpdateView(const GameEventModel& model) {
  if (!icons_) icons_ = DistanceIconsSettings::Load();
  if (icons_) {
    const std::string icon = icons_->IconOf(model.Distance);
    if (!icon.empty()) distanceIcon->SetPicture(icon);
  }
  SetText(racesLabel, RacesText(model));
  if (ShowsTries()) SetText(triesLabel, model.NumTriesLeft);
  if (triesObject) triesObject->SetActive(ShowsTries());
}

// --- the screen -----------------------------------------------------------------------------

EventUndergroundScreen::EventUndergroundScreen() {
  eventType = wire::EventType::UNDERGROUND_CHALLENGE;
}

void EventUndergroundScreen::OnAwake() {
  EventBriefingBaseV2::OnAwake();
  // Subscribed here and not in OnStart, which Restart runs again on each distance change and which
  // would add the handler each time.
  _notStartedUnderground->EventDistanceChanged += {this, &EventUndergroundScreen::Restart};
}

void EventUndergroundScreen::Restart() {
  OnStart();
}

bool EventUndergroundScreen::IsEventNotPrepare() const {
  // A started challenge with an empty opponent list still counts as not prepared, as does a
  // missing model or event.
  if (!EventModel || !EventModel->IsStarted || !GameEvent) return true;
  const auto& prepare = GameEvent->RacePrepareResponse();
  const auto games = prepare ? prepare->ShortOpponentGamesList() : nullptr;
  return !games || games->Count() == 0;
}

void EventUndergroundScreen::InitBriefing() {
  // Init passes the model's distance to the event manager, so it is left out once opponents are in
  // hand: a distance change drops the answers they came from.
  if (IsEventNotPrepare())
    _notStartedUnderground->Init(EventModel, gameEventManager.get(), GameEvent);
  UpdateView();
}

void EventUndergroundScreen::UpdateView() {
  if (!EventModel) return;
  if (settings) _carInfo->Init(OpponentModelFiller::FillPlayer(*settings).get());
  SetText(_cashPrizeLabel, "~" + EventModel->UndergroundPrize);
  SetShown(_continueEventButton.get(), !IsEventNotPrepare() && EventModel->IsRaceable);
  UpdatePrizes();
  if (EventModel->IsCompleted)
    HandleCompletedState();
  else if (IsEventNotPrepare())
    HandleNotStartedState();
  else
    HandleStartedState();
  // Has to come after the state handlers: it accepts only a button that is active in the
  // hierarchy, and they switch the buttons.
  StartKeysOnTheWayOn();
}

// The keys start on the state's way on: the race button before the challenge, CONTINUE while
// it runs, the claim once it is over. A ring the screen put on a hidden or default control moves
// there; one the player moved himself (to a distance, to CLOSE) stays.
void EventUndergroundScreen::StartKeysOnTheWayOn() {
  UiButton* wayOn = EventModel->IsCompleted ? _claimPrizeButton.get()
                    : IsEventNotPrepare()   ? buttonRace.get()
                                            : _continueEventButton.get();
  SceneObject* choice =
      wayOn && wayOn->GameObject()->ActiveInHierarchy() ? wayOn->GameObject() : nullptr;
  if (!choice) return;
  // The old default is read before it is overwritten, to tell a selection the screen made from one
  // the player made. Keys still on the old default, or on something now hidden, move: when the
  // race button gives way to CONTINUE, they follow. On another visible control they stay.
  SceneObject* before = SelectedItem.get();
  SelectedItem = choice;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* now = input ? input->Selected() : nullptr;
  if (!input || !now || now == choice) return;
  if (now == before || !now->ActiveInHierarchy()) input->SetSelected(choice);
}

void EventUndergroundScreen::UpdatePrizes() {
  Ptr<List<Ptr<wire::Prize>>> prizes = GameEvent ? GameEvent->StagePrizes() : nullptr;
  // Only the first consumable of the first stage prize decides between the consumable object and
  // undergroundReward; consumables in later prizes have no effect on it.
  const wire::Prize* first = prizes && prizes->Count() > 0 ? (*prizes)[0].get() : nullptr;
  const bool withConsumable = first && first->Consumables() && first->Consumables()->Count() > 0 &&
                              (*first->Consumables())[0];
  if (withConsumable) {
    if (!rewards_) rewards_ = RewardsViewSettings::Load();
    const auto* reward =
        rewards_ ? rewards_->GetReward((*first->Consumables())[0]->Consumable()) : nullptr;
    if (reward) consumablePrize->SetPicture(reward->Icon);
  }
  SetShown(consumable, withConsumable);
  SetShown(undergroundReward, !withConsumable);

  // Each blueprint and prize card counts once for its colour, whatever its amount.
  std::array<int32_t, 4> counts{};
  if (prizes) {
    for (const Ptr<wire::Prize>& prize : *prizes) {
      if (!prize) continue;
      if (const auto& blueprints = prize->Blueprints()) {
        for (const auto& blueprint : *blueprints) {
          // PlusPoints 0 to 3 is the index into counts, in the order white, blue, yellow, black
          // that the cards below follow. An empty entry becomes -1 and, like a value above 3,
          // isn't counted.
          const int32_t points = blueprint ? blueprint->PlusPoints() : -1;
          if (points >= 0 && points <= 3) ++counts[static_cast<size_t>(points)];
        }
      }
      if (const auto& cards = prize->Cards()) {
        for (wire::PrizeCardType card : *cards) {
          switch (card) {
            case wire::PrizeCardType::WHITE_CARD:
              ++counts[0];
              break;
            case wire::PrizeCardType::BLUE_CARD:
              ++counts[1];
              break;
            case wire::PrizeCardType::YELLOW_CARD:
              ++counts[2];
              break;
            case wire::PrizeCardType::BLACK_CARD:
              ++counts[3];
              break;
            default:
              break;
          }
        }
      }
    }
  }
  // Both arrays have to keep the colour order of counts, as the index joins them. Two blueprints
  // with one plus point and one BLUE_CARD make counts[1] 3, so blueBlueprint shows with "x3"; a
  // single one shows the object with its label hidden, and none hides the object.
  const std::array<Ref<SceneObject>*, 4> objects{&whiteBlueprint, &blueBlueprint, &yellowBlueprint,
                                                 &blackBlueprint};
  const std::array<Ref<UiText>*, 4> labels{&whiteTxtCount, &blueTxtCount, &yellowTxtCount,
                                           &blackTxtCount};
  for (size_t i = 0; i < 4; ++i) {
    SetShown(*objects[i], counts[i] > 0);
    if (UiText* label = labels[i]->get()) {
      label->SetText(Format("x{0}", counts[i]));
      label->GameObject()->SetActive(counts[i] > 1);
    }
  }
}

void EventUndergroundScreen::HandleCompletedState() {
  SetRaceButtonActivity(false);
  SetShown(_claimPrizeButton.get(), true);
  SetShown(_notStartedUnderground->GameObject(), false);
  SetShown(_resumeUnderground->GameObject(), false);
  if (CompletedUndergroundView* view = _completedUnderground.get()) {
    view->GameObject()->SetActive(true);
    view->Show();
    view->UpdateView(*EventModel);
  }
}

void EventUndergroundScreen::HandleNotStartedState() {
  // A started challenge that has no opponents yet comes here too. IsStarted then makes raceable
  // false, so the race button is visible but disabled and the view plays its not-raceable state.
  const bool raceable = !EventModel->IsStarted && EventModel->IsRaceable;
  SetRaceButtonActivity(true);
  SetRaceButtonEnabled(raceable);
  SetShown(_claimPrizeButton.get(), false);
  SetShown(_resumeUnderground->GameObject(), false);
  SetShown(_completedUnderground->GameObject(), false);
  if (NotStartedUndergroundView* view = _notStartedUnderground.get()) {
    view->GameObject()->SetActive(true);
    view->Show(raceable);
    view->UpdateView();
    // Comes after SetRaceButtonEnabled, since the link looks at whether the race button can be
    // pressed.
    LinkDistancesToFooter(view->distanceRanges.get());
  }
}

// The distances sit far to the left of the footer, beyond the reach of the arrows' search: Up
// from the footer goes to the chosen distance, Down from a distance to the footer's action.
void EventUndergroundScreen::LinkDistancesToFooter(DistanceRanges* ranges) {
  if (!ranges) return;
  RangeToggle* chosen = ranges->Selected();
  if (!chosen && !ranges->Toggles().empty()) chosen = ranges->Toggles().front().get();
  if (!chosen) return;
  // Down leads to the race button only while it can be pressed. In a challenge that isn't raceable
  // it leads to CLOSE, while Up is set on both buttons.
  UiButton* action =
      buttonRace && buttonRace->Interactable() ? buttonRace.get() : _closeButton.get();
  for (UiButton* button : {buttonRace.get(), _closeButton.get()})
    if (button) button->nav_up = Ref<SceneObject>(chosen->GameObject());
  if (!action) return;
  for (const Ref<RangeToggle>& toggle : ranges->Toggles())
    if (toggle && toggle->button) toggle->button->nav_down = Ref<SceneObject>(action->GameObject());
}

void EventUndergroundScreen::HandleStartedState() {
  SetRaceButtonActivity(false);
  SetShown(_claimPrizeButton.get(), false);
  SetShown(_notStartedUnderground->GameObject(), false);
  SetShown(_completedUnderground->GameObject(), false);
  if (ResumeUndergroundView* view = _resumeUnderground.get()) {
    view->GameObject()->SetActive(true);
    view->Show();
    view->UpdateView(*EventModel);
  }
}

// The callback is paired with the UI manager and holds only a plain function pointer, so opening
// the next screen needs nothing from this one, which is closed by then.
void EventUndergroundScreen::HandOver(void (*open)()) {
  CloseScreen({{uiManager.ptr(), [open] { open(); }}});
}

namespace {

// Reads the event from the player's current car at the moment of the call rather than from the
// screen's GameEvent. Missing settings, profile, cars or current car all give null.
Ptr<::GameEvent> CurrentUndergroundEvent(Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
}

void OpenCarScreen() {
  DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundCarScreen>();
}

void OpenOpponents() {
  DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundOpponentsScreen>();
}

// The claim shows the held prize cards; the stage rewards were shown after their races.
void OpenReward() {
  DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundRewardScreen>();
}

}  // namespace

// Settles the distance before leaving: a manual choice is kept, otherwise the event's own distance
// is written as if chosen. The hand-over follows even without an event.
void EventUndergroundScreen::EnterToEvent() {
  Ptr<::GameEvent> event = CurrentUndergroundEvent(settings.get());
  if (event && !event->ManualDistance) event->ManualDistance = event->Distance();
  HandOver(&OpenCarScreen);
}

void EventUndergroundScreen::ContinueEvent() {
  Ptr<::GameEvent> event = CurrentUndergroundEvent(settings.get());
  if (!event) return;
  // A valid answer is reused and goes straight to the opponents. Otherwise a new prepare is sent,
  // but only for a raceable event; one that isn't raceable leaves the screen open and the input
  // unlocked.
  if (event->IsRacePrepareResponseValid()) {
    HandOver(&OpenOpponents);
    return;
  }
  if (!event->IsRaceable()) return;
  // A server's refusal has its own alert from the central error handling; either way the
  // input comes back, and a challenge that the answer took off the car leaves nothing here.
  Ptr<InputLock> lock = uiManager->LockInput();
  // Both callbacks hold the lock, so it lives on after this method returns. On success input is
  // unlocked before the hand-over. On failure the event is looked up again by type, and the screen
  // goes back if the manager no longer has it.
  gameEventManager->PrepareRace(
      event,
      {{this,
        [this, lock] {
          lock->Unlock();
          HandOver(&OpenOpponents);
        }}},
      {{this, [this, lock](std::exception_ptr) {
          if (lock->IsValid()) lock->Unlock();
          if (!gameEventManager->EventsList()->GetGameEventData(eventType, true)) OnBackPressed();
        }}});
}

void EventUndergroundScreen::ClaimEventPrize() {
  HandOver(&OpenReward);
}
