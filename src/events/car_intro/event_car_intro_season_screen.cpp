/*
 * Fills the briefing of a car-introduction event and carries a race press through to the race.
 * InitBriefing is the hub: it finds the event's car and an owned match, sets the buttons, stage
 * strip and race count, and for a raceable event builds the config from which the available panel
 * draws rival, rank and stage reward. Races are indexed across the whole event and
 * EventStageNumbers holds the index of each stage's last race, so both the stage arithmetic and
 * the reward lookup hang on that list. A press runs from StartRace, which renews outdated rivals,
 * to StartPreparedRace; a successful ChangeCar restarts the briefing.
 */
#include "events/car_intro/event_car_intro_season_screen.h"

#include <algorithm>
#include <map>

#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/career_race_loader.h"
#include "career/race_awards_model.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/cars_filter.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "lobby/lobby_screen.h"
#include "lobby/popups/popups_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarIntroStats.h"
#include "wire/Coupon.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/PrizeCoupon.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"

REFLECT(StageCarIntroRewards, Component, FIELD(rewardsParent), FIELD(itemTemplate));
REFLECT(AvailableCarIntro, Component, FIELD(opponentView), FIELD(opponentRewards),
        FIELD(stageRewards), FIELD(worldRankText));
// The two animator state names are registered as fields, so they are data of the screen rather
// than fixed in the code. PlayCarInfoState copes with a screen that has no carInfoAnimator.
REFLECT(EventCarIntroSeasonScreen, EventBriefingBaseV2, FIELD(eventTimer), FIELD(carView),
        FIELD(availablePanel), FIELD(eventStages), OPTIONAL(carInfoAnimator), FIELD(availableState),
        FIELD(completedState), FIELD(closeButton), FIELD(leaderboardButton), FIELD(carDealerButton),
        FIELD(changeCarButton), FIELD(racesText), METHOD(StartRace), METHOD(OpenLeaderboard),
        METHOD(OpenCarDealer), METHOD(ChangeCar));
// The explicit instantiation emits the definition here, so that other translation units can link
// to it.
template const TypeInfo& ScreenType<EventCarIntroSeasonScreen>();

namespace {

// Tolerates an unset reference, so callers need no null check. It switches the component's whole
// scene object, not just the component.
template <class T>
void ShowOf(const Ref<T>& c, bool shown) {
  if (T* component = c.get()) component->GameObject()->SetActive(shown);
}

// A missing list or an out-of-range stage gives 0 instead of an invalid read. The stage arithmetic
// below relies on this.
int32_t StageEntry(const List<int32_t>* stages, int32_t stage) {
  return stages && stage >= 0 && stage < stages->Count() ? (*stages)[static_cast<size_t>(stage)]
                                                         : 0;
}

}  // namespace

// --- stage reward ---

void StageCarIntroRewards::Add(const std::string& picture, int32_t count) {
  // Without a parent or a template nothing is added, and the Create methods get no sign of it.
  SceneObject* parent = rewardsParent.get();
  SceneObject* original = itemTemplate.get();
  if (!parent || !original) return;
  // The template serves as a pattern only: the clone goes under the parent and is switched on
  // itself, whatever state the template is kept in.
  Ptr<SceneObject> item = Instantiate(*original, parent);
  item->SetActive(true);
  // The view shows a count only above 1.
  if (auto* view = item->GetComponent<EventItemView>()) view->Init(picture, count);
}

void StageCarIntroRewards::Clear() {
  // Add clones itemTemplate again after a clear, so the template has to outlive this call; that is
  // why it is passed beside the parent.
  TransformExtensions::DestroyEachChild(rewardsParent.get(), itemTemplate.get());
}

// A missing sprite gives an empty picture name, and the item is still added with its count. The
// blueprint and coupon methods do the same.
void StageCarIntroRewards::CreateWildCard(SpriteManager& sprites, const wire::WildCard& card) {
  Ptr<UiSprite> sprite = sprites.GetWildCardSprite(card.Type());
  Add(sprite ? sprite->PictureName() : std::string(), card.Amount());
}

void StageCarIntroRewards::CreateBlueprint(SpriteManager& sprites,
                                           const wire::UpgradeBlueprint& blueprint) {
  Ptr<UiSprite> sprite = sprites.GetBlueprintUpgradeIcon(blueprint);
  // A blueprint is a single piece, so it passes 0 and the view shows no number.
  Add(sprite ? sprite->PictureName() : std::string(), 0);
}

void StageCarIntroRewards::CreateCoupon(SpriteManager& sprites, const wire::PrizeCoupon& coupon) {
  Ptr<UiSprite> sprite = sprites.GetCouponSmallSprite();
  Add(sprite ? sprite->PictureName() : std::string(), coupon.Amount());
}

// --- available panel ---

std::optional<int32_t> AvailableCarIntro::FindStageByRaceNumber(const List<int32_t>* stageNumbers,
                                                                int32_t race) {
  // Matches only the last race of a stage. With stage numbers 4, 9, 14, race 9 gives position 1,
  // while race 7 gives nothing although it lies in the same stage.
  if (!stageNumbers) return std::nullopt;
  for (int i = 0; i < stageNumbers->Count(); ++i)
    if ((*stageNumbers)[static_cast<size_t>(i)] == race) return i;
  return std::nullopt;
}

void AvailableCarIntro::Init(const Ptr<RaceCarIntroPopupConfig>& config, Settings& settings,
                             TickersManager* tickers, SpriteManager& sprites) {
  // Stored before the check because InitWorldRank and InitStageRewards read config_. They use its
  // model and CarIntroInfo without checks of their own, so they may run only after the return
  // below has been passed.
  config_ = config;
  const GameCarIntroEventModel* model = config ? config->EventModel.get() : nullptr;
  if (!model || !model->CarIntroInfo) return;
  InitWorldRank();
  InitStageRewards(sprites);
  if (model->Opponents && config->CurrentOpponent) {
    opponentView->Init(config->CurrentOpponent.get());
    if (NewRewardsView* rewards = opponentRewards.get())
      rewards->ApplyAwards(config->CurrentOpponent->Awards.get());
  }
  // The race just won ended a stage: the player hears which.
  if (config->Winner && tickers) {
    // CurrentRace already points past the race just won, hence the minus 1. With stage numbers 4,
    // 9, 14 and CurrentRace 5, race 4 is looked up, position 0 is found and the message names
    // stage 1. A win in the middle of a stage finds no position and stays silent.
    if (auto stage = FindStageByRaceNumber(model->EventStageNumbers.get(), model->CurrentRace - 1))
      tickers->ShowLocalizedMessage(Format(Localize("labelCarIntroStageFinished"), *stage + 1));
  }
  (void)settings;
}

void AvailableCarIntro::InitWorldRank() {
  UiText* text = worldRankText.get();
  const auto& info = config_->EventModel->CarIntroInfo;
  if (!text) return;
  // Ranks count from 1; 0 or less means the player has no place yet and shows the no-records
  // label.
  text->SetText(info->Rank() < 1 ? Localize(LabelNoRecords) : std::to_string(info->Rank()));
}

// Turns rewards keyed by race into rewards keyed by 0-based stage, then shows the current stage's
// one. A reward on a race that does not end a stage matches no stage and is left out.
void AvailableCarIntro::InitStageRewards(SpriteManager& sprites) {
  const GameCarIntroEventModel& model = *config_->EventModel;
  const List<int32_t>* stages = model.EventStageNumbers.get();
  std::map<int32_t, Ptr<wire::WildCard>> wilds;
  std::map<int32_t, Ptr<wire::UpgradeBlueprint>> blueprints;
  std::map<int32_t, int32_t> coupons;
  if (model.WildCardAwardsForRaces)
    for (const auto& [race, card] : *model.WildCardAwardsForRaces)
      if (auto stage = FindStageByRaceNumber(stages, race); stage && card) wilds[*stage] = card;
  if (model.BlueprintAwardsForRaces)
    for (const auto& [race, blueprint] : *model.BlueprintAwardsForRaces)
      if (auto stage = FindStageByRaceNumber(stages, race); stage && blueprint)
        blueprints[*stage] = blueprint;
  if (model.CouponAwardsForRaces) {
    const auto customization = static_cast<int32_t>(wire::Coupon::CUSTOMIZATION);
    for (const auto& [race, kinds] : *model.CouponAwardsForRaces) {
      // Of the coupon kinds only customization counts here; a missing table or kind gives 0, which
      // the test below drops.
      const int32_t amount = kinds ? kinds->Get(customization, 0) : 0;
      if (auto stage = FindStageByRaceNumber(stages, race); stage && amount > 0)
        coupons[*stage] = amount;
    }
  }
  StageCarIntroRewards* strip = stageRewards.get();
  if (!strip) return;
  // Items of an earlier fill go first, otherwise a refilled briefing would show both rewards.
  strip->Clear();
  const int32_t current = config_->CurrentStage;
  // The strip holds one item, so the order decides: a wild card wins over a blueprint, and a
  // blueprint over coupons.
  if (auto w = wilds.find(current); w != wilds.end()) {
    strip->CreateWildCard(sprites, *w->second);
  } else if (auto b = blueprints.find(current); b != blueprints.end()) {
    strip->CreateBlueprint(sprites, *b->second);
  } else if (auto c = coupons.find(current); c != coupons.end()) {
    // The map kept only the amount, so a coupon object is built for CreateCoupon to read it from.
    wire::PrizeCoupon coupon;
    coupon.SetCoupon(wire::Coupon::CUSTOMIZATION);
    coupon.SetAmount(c->second);
    strip->CreateCoupon(sprites, coupon);
  } else {
    // A stage without a reward hides the whole strip; the SetActive(true) at the end brings it
    // back when a later stage has one.
    strip->GameObject()->SetActive(false);
    return;
  }
  strip->GameObject()->SetActive(true);
}

// --- the screen ---

EventCarIntroSeasonScreen::EventCarIntroSeasonScreen() {
  // The race press looks up the current car's event by this type, so it has to be set before any
  // press.
  eventType = wire::EventType::CAR_INTRODUCTION;
}

// The casts to GameCarIntroEventModel in this screen expect a model of this type.
const TypeInfo& EventCarIntroSeasonScreen::ModelType() const {
  return GameCarIntroEventModel::StaticType();
}

int32_t EventCarIntroSeasonScreen::CurrentStage() const {
  auto* model = dynamic_cast<GameCarIntroEventModel*>(EventModel.get());
  // 0-based. A model of another type or one without CarIntroInfo counts as the first stage.
  return model && model->CarIntroInfo ? model->CarIntroInfo->CurrentEventStage() : 0;
}

int32_t EventCarIntroSeasonScreen::FirstRaceOfStage(const List<int32_t>* stageNumbers,
                                                    int32_t stage) {
  // A stage begins right after the last race of the one before. With stage numbers 4, 9, 14, stage
  // 1 begins at 4 + 1 = 5; stage 0 has no predecessor and begins at 0.
  return stage <= 0 ? 0 : StageEntry(stageNumbers, stage - 1) + 1;
}

int32_t EventCarIntroSeasonScreen::GetTotalStageRaces(const List<int32_t>* stageNumbers,
                                                      int32_t stage) {
  // Both ends are included, hence the plus 1: for stage numbers 4, 9, 14, stage 1 has 9 - 5 + 1 =
  // 5 races. A stage past the list gives zero or less (stage 3: 0 - 15 + 1 = -14), which
  // GetOpponent treats as no rival.
  return StageEntry(stageNumbers, stage) - FirstRaceOfStage(stageNumbers, stage) + 1;
}

int32_t EventCarIntroSeasonScreen::GetCurrentRace(int32_t stage) const {
  // 0-based: with stage numbers 4, 9, 14, CurrentRace 7 in stage 1 gives 7 - 5 = 2. The result is
  // negative when CurrentRace lies before the stage. EventModel must be set.
  return EventModel->CurrentRace - FirstRaceOfStage(EventModel->EventStageNumbers.get(), stage);
}

Ptr<GameEventOpponentModel> EventCarIntroSeasonScreen::GetOpponent() const {
  if (!EventModel || !EventModel->Opponents) return nullptr;
  const List<int32_t>* stages = EventModel->EventStageNumbers.get();
  const int32_t stage = CurrentStage();
  const int32_t first = FirstRaceOfStage(stages, stage);
  const int32_t inStage = GetCurrentRace(stage);
  const auto count = static_cast<int32_t>(EventModel->Opponents->Count());
  // The rival list may end before the stage does, so the shorter length counts. With 8 rivals and
  // a stage of 5 races from index 5, only min(5, 8 - 5) = 3 can be served, and the bounds test
  // below keeps the index inside the list.
  const int32_t length = std::min(GetTotalStageRaces(stages, stage), count - first);
  if (inStage < 0 || inStage >= length) return nullptr;
  // Opponents covers the whole event, so the place within the stage is shifted by the stage's
  // first race.
  Ptr<GameEventOpponentModel> opponent =
      (*EventModel->Opponents)[static_cast<size_t>(first + inStage)];
  // The textures are filled in on the shared list entry itself, not on a copy.
  if (opponent && settings) {
    OpponentModelFiller::FillCarTexture(*settings, *opponent);
    OpponentModelFiller::FillBrandIcon(*settings, *opponent);
  }
  return opponent;
}

void EventCarIntroSeasonScreen::InitBriefing() {
  auto model = Cast<GameCarIntroEventModel>(EventModel);
  if (!model || !settings) return;
  // Must come before GetPlayerCarForEvent, which compares the owned cars with eventCarId_.
  eventCarId_ = GameEvent ? GameEvent->GetCarIntroCarId() : std::nullopt;
  fittingCar_ = GetPlayerCarForEvent();
  // At most one of the two car buttons shows: change for an owner of the event's car, the dealer
  // for everyone else. A completed event or one without a car id offers neither.
  const bool offerCar = !model->IsCompleted && eventCarId_.has_value();
  ShowOf(changeCarButton, offerCar && fittingCar_);
  ShowOf(carDealerButton, offerCar && !fittingCar_);
  ShowOf(leaderboardButton, true);
  OverrideEventName();
  if (OpponentView* car = carView.get()) {
    // Without a car id the card falls back to the player's own.
    Ptr<GameEventOpponentModel> card = eventCarId_ ? OpponentModelFiller::FillCarModel(*eventCarId_)
                                                   : OpponentModelFiller::FillPlayer(*settings);
    car->Init(card.get());
  }
  UpdateStage(*model);
  UpdateRacesLeft(*model);
  // The available panel shows only for a raceable event with the right car.
  ShowOf(availablePanel, false);
  // The order matters because TryOpenAvailableCarInfo can show an error or open the repair choice;
  // a completed event must not reach it.
  if (model->IsCompleted) {
    PlayCarInfoState(completedState);
  } else if (TryOpenAvailableCarInfo()) {
    OpenAvailableCarInfo();
  }
  // The button depends on completion alone, not on the car or on IsRaceable; those cases are left
  // to the checks made on the press.
  SetRaceButtonActivity(!model->IsCompleted);
  InitEventTimer();
}

Ptr<PlayerCar> EventCarIntroSeasonScreen::GetPlayerCarForEvent() const {
  const auto& profile = settings->Profile();
  if (!eventCarId_ || !profile || !profile->PlayerCars) return nullptr;
  // With several owned cars of the same id, the first in list order is taken.
  for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items())
    if (car && car->CarId() == *eventCarId_) return car;
  return nullptr;
}

void EventCarIntroSeasonScreen::OverrideEventName() {
  if (GameEvent && eventNameLabel) eventNameLabel->SetText(GameEvent->Name);
}

void EventCarIntroSeasonScreen::UpdateStage(const GameCarIntroEventModel& model) {
  // The strip counts stages from 1 and the model from 0, so stage 2 of the model is passed as 3.
  // Without CarIntroInfo the strip stands at the first stage.
  if (EventStages* strip = eventStages.get())
    strip->UpdateStages(model.CarIntroInfo ? model.CarIntroInfo->CurrentEventStage() + 1
                                           : StartedStage);
}

void EventCarIntroSeasonScreen::UpdateRacesLeft(const GameCarIntroEventModel& model) {
  UiText* races = racesText.get();
  if (!races) return;
  // A finished event has no race left to count (the model counts none), and a caption over an
  // empty count would read as a fault.
  const bool counted = !model.IsCompleted && !model.NumRacesLeft.empty();
  races->GameObject()->SetActive(counted);
  if (counted) races->SetText(Localize(labelRaceNumberKey) + ": " + model.NumRacesLeft);
}

void EventCarIntroSeasonScreen::OpenAvailableCarInfo() {
  // The panel is filled before it is shown, so old contents do not appear.
  InitAvailableState();
  ShowOf(availablePanel, true);
  PlayCarInfoState(availableState);
}

void EventCarIntroSeasonScreen::PlayCarInfoState(const std::string& state) {
  Planimator* animator = carInfoAnimator.get();
  if (!animator) return;
  if (Shown()) {
    // The screen is up, so a state still waiting is outdated. Emptying it makes a pending OnShown
    // handler do nothing.
    pendingCarInfoState_.clear();
    animator->Play(state);
    return;
  }
  // Until the screen itself is up (it is filled before its fade-in starts), the panel's own
  // motion would be lost in that fade: the panel holds its first frame and moves once the
  // screen is shown. A second fill before then replaces the state that waits.
  animator->Sample01(state, 0);
  // Read before the new state is stored: a non-empty state means a handler is already subscribed,
  // and a second one is not needed because the first picks up the newest state.
  const bool waiting = !pendingCarInfoState_.empty();
  pendingCarInfoState_ = state;
  if (waiting) return;
  OnShown += {this, [this] {
                std::string waited = std::move(pendingCarInfoState_);
                // A moved-from string has no guaranteed content, and an empty string is what marks
                // that nothing waits.
                pendingCarInfoState_.clear();
                if (Planimator* shown = carInfoAnimator.get(); shown && !waited.empty())
                  shown->Play(waited);
              }};
}

// More than a test: it reports the model's error or opens the repair choice for a blown engine,
// and each of these keeps the panel closed. The error comes first, so only one of them appears per
// fill.
bool EventCarIntroSeasonScreen::TryOpenAvailableCarInfo() {
  if (!EventModel->ErrorMessage.empty()) {
    if (tickersManager) tickersManager->ShowLocalizedMessage(EventModel->ErrorMessage);
    return false;
  }
  Ptr<PlayerCar> car = settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  if (car && car->Thrift() && car->Thrift()->EngineBlown()) {
    RepairChoiceScreen::Open(*uiManager, {{this, &EventBriefingBase::OnRepair}},
                             {{this, &EventCarIntroSeasonScreen::OnBackPressed}});
    return false;
  }
  return EventModel->IsRaceable;
}

void EventCarIntroSeasonScreen::InitAvailableState() {
  AvailableCarIntro* panel = availablePanel.get();
  Ptr<SpriteManager> sprites = DependencyInjector::Resolve<SpriteManager>();
  if (!panel || !sprites) return;
  // A new config for each fill, so that nothing of an earlier race stays in it.
  auto config = New<RaceCarIntroPopupConfig>();
  config->EventModel = Cast<GameCarIntroEventModel>(EventModel);
  Ptr<PlayerCar> car = settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  config->ModelName = car ? car->ModelName() : std::string();
  config->CurrentOpponent = GetOpponent();
  // Has to agree with the stage GetOpponent used, so both take it from CurrentStage().
  config->CurrentStage = CurrentStage();
  panel->Init(config, *settings, tickersManager.get(), *sprites);
}

void EventCarIntroSeasonScreen::InitEventTimer() {
  EventTimer* timer = eventTimer.get();
  if (!timer) return;
  // InitBriefing can run again on the same screen, so the handler is removed before it is added
  // and one end of the timer leads to one exit. It is also off during Init, so an end raised there
  // does not close the screen in the middle of a fill.
  timer->Ended -= {this, &EventCarIntroSeasonScreen::OnTimerEnded};
  timer->Init(settings.get(), EventModel.get());
  timer->Ended += {this, &EventCarIntroSeasonScreen::OnTimerEnded};
}

void EventCarIntroSeasonScreen::StartRace() {
  // While fresh rivals are on their way, further presses are dropped. Both answers below clear the
  // flag; a path that left it set would block the button for good.
  if (preparing_) return;
  Ptr<PlayerCar> car = settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  // The leading colons pick the class, since inside this screen GameEvent is the inherited member.
  Ptr<::GameEvent> event = car ? car->FindEventByType(eventType) : nullptr;
  // The rivals prepared when the briefing opened hold for five minutes, and the race checks
  // need them: a player who lingered gets fresh ones first and his press goes on, instead of
  // being sent to the lobby for a rival the briefing no longer has.
  const bool stale = event && EventModel && event->Id() == EventModel->EventId &&
                     EventModel->IsRaceable && !event->IsRacePrepareResponseValid() && buttonRace &&
                     buttonRace->Interactable();
  // The comparison is strict: with an activation time of 1000, server time 1000 still counts as
  // running and 1001 as expired. No activation time means no expiry.
  const bool expired = EventModel && EventModel->NextActivationTime &&
                       *EventModel->NextActivationTime < settings->CurrentServerTimestamp();
  // An expired event is not prepared again, even with outdated rivals; StartPreparedRace has its
  // own expiry check and leaves the screen.
  if (!stale || expired) {
    StartPreparedRace();
    return;
  }
  preparing_ = true;
  ActivateLoadingState();
  gameEventManager->PrepareRace(event,
                                {{this,
                                  [this, car] {
                                    preparing_ = false;
                                    DeactivateLoadingState();
                                    // The answer's sync may have replaced the event.
                                    if (auto fresh = car->FindEventByType(eventType))
                                      GameEvent = fresh;
                                    StartPreparedRace();
                                  }}},
                                {{this, [this](Failure) {
                                    preparing_ = false;
                                    DeactivateLoadingState();
                                    OnBackPressed();
                                  }}});
}

void EventCarIntroSeasonScreen::StartPreparedRace() {
  if (!TryStartRace()) return;
  // Looked up anew instead of passed in, because a preparation in between may have replaced the
  // event.
  Ptr<PlayerCar> car = settings->Profile() && settings->Profile()->PlayerCars
                           ? settings->Profile()->PlayerCars->CurrentCar()
                           : nullptr;
  Ptr<::GameEvent> event = car ? car->FindEventByType(eventType) : nullptr;
  // The current car's event must be the one this briefing shows. If the ids differ, the press ends
  // here and the screen stays open.
  if (!event || !EventModel || event->Id() != EventModel->EventId) return;
  // The event ran out while the screen was open: nothing to race.
  if (EventModel->NextActivationTime &&
      *EventModel->NextActivationTime < settings->CurrentServerTimestamp()) {
    OnBackPressed();
    return;
  }
  // Rivals that still hold go straight to the race; otherwise they are fetched first, and a
  // failure leaves the screen.
  if (event->IsRacePrepareResponseValid()) {
    ProcessRace();
    return;
  }
  gameEventManager->PrepareRace(event, {{this, &EventBriefingBase::ProcessRace}},
                                {{this, [this](Failure) { OnBackPressed(); }}});
}

void EventCarIntroSeasonScreen::OnBackPressed() {
  // With a lobby screen already there, closing this one is enough; otherwise, as after a race, the
  // lobby scene has to be loaded.
  if (uiManager->DoesScreenExist<LobbyScreen>()) {
    CloseScreen();
    return;
  }
  uiManager->LoadScene(SceneName::Lobby);
}

void EventCarIntroSeasonScreen::OnTimerEnded() {
  if (EventTimer* timer = eventTimer.get())
    timer->Ended -= {this, &EventCarIntroSeasonScreen::OnTimerEnded};
  OnBackPressed();
}

void EventCarIntroSeasonScreen::OpenLeaderboard() {
  // Open can return null, and then no config is built.
  auto* board = uiManager->Open<LeaderboardIntroScreen>();
  if (!board) return;
  auto config = New<RaceCarIntroPopupConfig>();
  config->EventModel = Cast<GameCarIntroEventModel>(EventModel);
  // Makes the standings close by themselves once the event has expired.
  config->ForceCloseIfEventExpired = true;
  board->InitForceCloseState(true)->Init(config);
}

void EventCarIntroSeasonScreen::OpenCarDealer() {
  // The filter is set before the dealer opens, so that the dealer can start with the models this
  // event requires.
  Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
  filter->ChangeFilterConditions(New<EventsFilterConditions>());
  if (EventModel) filter->SetModelIdsFilter(EventModel->CarModelsRequired);
  CareerRaceLoader::OpenCarDealer(*uiManager);
}

void EventCarIntroSeasonScreen::ChangeCar() {
  if (!fittingCar_ || !settings->Profile()) return;
  const Ptr<PlayerCars>& cars = settings->Profile()->PlayerCars;
  Ptr<PlayerCar> previous = cars->CurrentCar();
  // Must precede SendCarSelection, which is given no car and so depends on the current one. The
  // previous car is kept in the failure handler for the way back.
  cars->SetCurrentCar(fittingCar_);
  // The car service sends the choice (offline, answers it); a refused choice puts the car the
  // server still holds back, so that the briefing and the garage agree with it.
  DependencyInjector::Resolve<CarPurchaseManager>()->SendCarSelection(
      {{this,
        [this](Ptr<wire::PlayerCarSelectResponse>) {
          // The briefing starts over for the new car.
          gameEventManager->ForceReloadEventsForCurrentCar(
              {{this, [this] { EventBriefingBaseV2::OnStart(); }}});
        }}},
      {{this, [this, previous](Failure) {
          // The profile is read again because it may have changed while the answer was awaited,
          // and the old car is restored only if the player still owns it.
          const Ptr<::Profile>& profile = settings->Profile();
          if (profile && previous && profile->PlayerCars->ContainsCar(previous->Id()))
            profile->PlayerCars->SetCurrentCar(previous);
        }}});
}

void EventCarIntroSeasonScreen::OnShow() {
  EventBriefingBaseV2::OnShow();
  // The event is where a player meets its new car: the server's presentation of it, once.
  if (auto popups = DependencyInjector::Resolve<PopupsManager>())
    popups->ShowCarIntroPresentationPopup();
}

void EventCarIntroSeasonScreen::OnClose() {
  // A countdown that ends after the close would otherwise call OnBackPressed on a screen already
  // gone.
  if (EventTimer* timer = eventTimer.get())
    timer->Ended -= {this, &EventCarIntroSeasonScreen::OnTimerEnded};
}
