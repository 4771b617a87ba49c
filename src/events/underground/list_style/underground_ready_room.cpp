/*
 * Builds the underground ready room from the current car's underground event and starts the race
 * against the picked rival. OnStart makes the context that the other methods reach through
 * ContextReadyRoom, fills it from the event, and then copies it into the labels, the stage strip
 * and the cards. The table of last shown games is shared by all instances: it has to be read for
 * the attempts and rivals before Cache overwrites it. A card click stores its index in the context
 * and goes on to OnRace, which either opens a follow-up screen or tells the player why there is no
 * race yet.
 */
#include "events/underground/list_style/underground_ready_room.h"

#include <stdexcept>
#include "cars/car_asset_manager.h"

#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "events/underground/list_style/underground_list_boosters_screen.h"
#include "events/underground/list_style/underground_list_contexts.h"
#include "events/underground/underground_entry.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/qor_animations_ready_room.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/ShortOpponentGame.h"

REFLECT(UndergroundListStage, Component, FIELD(number), FIELD(prize), FIELD(card), FIELD(pin),
        FIELD(done));
REFLECT(VMUndergroundReadyRoom, ViewModelWithContextAbstract, FIELD(opponentsAnimation),
        FIELD(attemptsAnimation), FIELD(opponent1), FIELD(opponent2), FIELD(opponent3),
        FIELD(opponent4), FIELD(stageList), FIELD(attempts), FIELD(distanceLabel),
        FIELD(racesLabel), FIELD(attemptsLabel), FIELD(stagePrefab), METHOD(OnOpponent1Clicked),
        METHOD(OnOpponent2Clicked), METHOD(OnOpponent3Clicked), METHOD(OnOpponent4Clicked),
        METHOD(OnRace), METHOD(OnBackPressed));

using namespace UndergroundChallengeRules;

namespace {

// Resolved at each call, so the capture-free lambdas handed to CloseScreen can open the next
// screen without touching the room that is closing.
UIManager& Screens() {
  return *DependencyInjector::Resolve<UIManager>();
}

}  // namespace

// --- a stage of the strip ---------------------------------------------------------------------

void UndergroundListStage::Show(const ViewDataUndergroundStage& stage, Look look) {
  // The pin's picture name ends in the stage's number.
  const std::string& image = stage.StageImage();
  // "PinNum-3" gives "3"; a name without a dash is shown whole.
  const auto dash = image.rfind('-');
  number->SetText(dash == std::string::npos ? image : image.substr(dash + 1));
  prize->SetText(Format("~{0:#,0}", stage.PrizeAmount()));
  // The card and the pin may be absent from a template, so both are tested. The picture is set
  // only when the stage has a prize card; otherwise the whole object is hidden.
  if (card) {
    card->GameObject()->SetActive(stage.HasPrize());
    if (stage.HasPrize()) card->SetPicture("sprites/Main/" + stage.PrizeCardImage());
  }
  done->SetActive(look == Look::Completed);
  if (pin) {
    // The current stage stands out; the raced ones are dimmed.
    if (auto* plate = pin->GetComponent<UiGraphic>())
      plate->SetColor(look == Look::Current     ? UiColor(0xD4FF2AFF)
                      : look == Look::Completed ? UiColor(0x2FD17AFF)
                                                : UiColor(0x3A3F6BFF));
  }
}

// --- the room ---------------------------------------------------------------------------------

ViewDataUndergroundReadyRoom* VMUndergroundReadyRoom::ContextReadyRoom() const {
  // Null before SetContext has run or when the context is of another type, which is why the
  // callers test the result.
  return dynamic_cast<ViewDataUndergroundReadyRoom*>(Context());
}

// The position in the array is the opponent index used by the context, the event and the cache, so
// the order must not change. An entry is null when its card is not set.
std::array<UndergroundListCard*, 4> VMUndergroundReadyRoom::Cards() const {
  return {opponent1.get(), opponent2.get(), opponent3.get(), opponent4.get()};
}

// Looked up afresh at each call, so it follows the profile's current car. A missing link anywhere
// from the settings to the car gives null, and the callers must expect that.
Ptr<::GameEvent> VMUndergroundReadyRoom::CurrentEvent() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
}

// Only the first card of the prize decides the picture. For index 2 and a prize of 500 with a blue
// card, the stage gets 500, "MagicBox-blue-mini" and "PinNum-3". A null prize gives zero funds and
// no card.
void VMUndergroundReadyRoom::SetUndergroundStage(ViewDataUndergroundStage& stage, int32_t index,
                                                 const wire::Prize* prize) {
  stage.PrizeAmount.Set(prize ? prize->Funds() : 0);
  const auto& cards = prize ? prize->Cards() : nullptr;
  const char* picture = nullptr;
  if (cards && cards->Count() > 0) {
    const wire::PrizeCardType colour = (*cards)[0];
    switch (colour) {
      case wire::PrizeCardType::BLUE_CARD:
        picture = "MagicBox-blue-mini";
        break;
      case wire::PrizeCardType::YELLOW_CARD:
        picture = "MagicBox-yellow-mini";
        break;
      case wire::PrizeCardType::BLACK_CARD:
        picture = "MagicBox-black-mini";
        break;
      default:
        // A card with no picture of its own: the stage shows its funds alone, and the room
        // goes on to set out the rivals instead of stopping half built.
        Log::Warning("unknow prize card " + std::string(wire::EnumName(colour)));
        break;
    }
  }
  stage.PrizeCardImage.Set(picture ? picture : "");
  // Follows from the picture found, not from the prize having cards, so Show never builds a sprite
  // path for a colour without a picture.
  stage.HasPrize.Set(picture != nullptr);
  // Indices count from zero and pins from one; Show later cuts the number back out of this name.
  stage.StageImage.Set(Format("PinNum-{0:0}", index + 1));
}

// The context is set before the event is looked up, so ContextReadyRoom works even when there is
// no event. In that case the method stops early and started_ stays false.
void VMUndergroundReadyRoom::OnStart() {
  auto context = New<ViewDataUndergroundReadyRoom>();
  SetContext(context);
  Ptr<::GameEvent> event = CurrentEvent();
  if (!event) return;
  // Zero-based index of the stage to race. With Race() at 2 of 5 stages, the label reads "3/5",
  // stages 0 and 1 go to Completed, 2 is current, and 3 and 4 go to Stages.
  const int32_t stage = event->Race();
  Ptr<wire::ShortOpponentGame> first = event->GetShortOpponentGame(0);
  // Without a prepared game (an answer older than five minutes) the event's own distance.
  context->Distance.Set(
      UndergroundDistanceText(static_cast<int32_t>(first ? first->Distance() : event->Distance())));
  // Decides only whether the attempts block is visible; SetAttempts fills in the count either way.
  context->TriesEnabled.Set(event->Loss() > 0);
  SetAttempts(*event);
  context->NumRacesLeft.Set(Format("{0}/{1}", stage + 1, event->RaceCount()));
  // The list may be null or shorter than the race count. prizeAt then yields null, and the stage
  // is still built, without funds or card.
  Ptr<List<Ptr<wire::Prize>>> prizes = event->StagePrizes();
  auto prizeAt = [&prizes](int32_t i) -> const wire::Prize* {
    return prizes && i >= 0 && i < prizes->Count() ? (*prizes)[i].get() : nullptr;
  };
  SetUndergroundStage(context->CurrentStage(), stage, prizeAt(stage));
  for (int32_t i = 0; i < stage; ++i) {
    auto done = New<ViewDataUndergroundStage>();
    SetUndergroundStage(*done, i, prizeAt(i));
    context->Completed.Add(done);
  }
  for (int32_t i = stage + 1; i < event->RaceCount(); ++i) {
    auto ahead = New<ViewDataUndergroundStage>();
    SetUndergroundStage(*ahead, i, prizeAt(i));
    context->Stages.Add(ahead);
  }
  // Zero is a valid rival, so -1 stands for no pick; OnRace tests for a value below zero.
  context->Selected.Set(-1);
  // Each card is handed a pointer into the context, not a copy, so the context must stay in place
  // while the cards use it.
  for (int i = 0; i < Opponents; ++i)
    if (UndergroundListCard* card = Cards()[i]) card->Show(&context->Opponent(i));
  SetOpponents(*event);
  // Must stay after SetAttempts and SetOpponents. Both compare the event with its last showing;
  // remembered any earlier, the event would be compared with itself and no rival or attempt would
  // appear changed.
  Cache(*event);
  distanceLabel->SetText(context->Distance());
  racesLabel->SetText(context->NumRacesLeft());
  attempts->SetActive(context->TriesEnabled());
  attemptsLabel->SetText(Format("x{0}", context->AttemptsLeft()));
  ShowStages();
  if (opponent1) SelectedItem = opponent1->GameObject();
  // Set last, so OnShow plays the animations only for a room that was fully built.
  started_ = true;
}

// Rebuilds the strip from nothing, so it can run again without doubling stages. The old children
// go before the template is loaded, so a failed load leaves the strip empty.
void VMUndergroundReadyRoom::ShowStages() {
  SceneObject* list = stageList.get();
  ViewDataUndergroundReadyRoom* context = ContextReadyRoom();
  if (!list || !context) return;
  TransformExtensions::DestroyEachChild(list);
  Ptr<Template> prefab = Resources::LoadTemplate(stagePrefab);
  if (!prefab) return;
  auto add = [&](const ViewDataUndergroundStage& stage, UndergroundListStage::Look look) {
    Ptr<SceneObject> o = prefab->Instantiate(list);
    if (auto* view = o ? o->GetComponent<UndergroundListStage>() : nullptr) view->Show(stage, look);
  };
  // The three groups are added in stage order, and that order gives the strip its sequence: raced,
  // current, ahead.
  for (const auto& stage : context->Completed.Items())
    add(*stage, UndergroundListStage::Look::Completed);
  add(context->CurrentStage(), UndergroundListStage::Look::Current);
  for (const auto& stage : context->Stages.Items()) add(*stage, UndergroundListStage::Look::Ahead);
}

void VMUndergroundReadyRoom::SetAttempts(const GameEvent& event) {
  ViewDataUndergroundReadyRoom* context = ContextReadyRoom();
  const int32_t left = event.AttemptsLeft();
  if (context) context->AttemptsLeft.Set(left);
  // Null for an event that has not been shown yet. The previous count then equals the present one
  // and nothing counts down. With 3 attempts at the last showing and 2 now, the markers get 3 as
  // previous and 2 as current.
  const GameEventCache::Showing* cached = cachedOpponents().Find(event);
  if (QorAnimationUCReadyRoomAttempts* marks = attemptsAnimation.get()) {
    marks->attemptsCount = left;
    marks->previousAttemptsCount = cached ? cached->attemptsLeft : left;
    // Comes after both counts are set, since they are the markers' input; OnShow starts the
    // movement.
    marks->ResetAttempts();
  }
}

// Compares slot by slot with the stored games. A game that merely moved to another slot is not
// searched for there.
std::array<bool, 4> VMUndergroundReadyRoom::CalcReplacedOpponents(
    const GameEvent& event, const GameEventCache::Showing& cached) {
  std::array<bool, 4> replaced{};
  for (int i = 0; i < Opponents; ++i) {
    Ptr<wire::ShortOpponentGame> game = event.GetShortOpponentGame(i);
    replaced[i] = !SameOpponentGame(game.get(), cached.games[i].get());
  }
  return replaced;
}

// An event shown before starts with its old rivals on the cards, and the replace animation calls
// SetCurrentOpponents to bring in the new ones. An event without a stored showing gets its current
// rivals at once.
void VMUndergroundReadyRoom::SetOpponents(const GameEvent& event) {
  QorAnimationUCReadyRoomOpponents* animation = opponentsAnimation.get();
  if (const GameEventCache::Showing* cached = cachedOpponents().Find(event)) {
    for (int i = 0; i < Opponents; ++i) SetOpponent(cached->games[i].get(), i);
    const std::array<bool, 4> replaced = CalcReplacedOpponents(event, *cached);
    // The swap to the current rivals hangs on the animation's callback, so without an animation it
    // has to be made directly, or the old rivals would stay.
    if (animation)
      animation->PlayReplace(std::vector<bool>(replaced.begin(), replaced.end()), false,
                             {{this, &VMUndergroundReadyRoom::SetCurrentOpponents}});
    else
      SetCurrentOpponents();
  } else {
    SetCurrentOpponents();
  }
  if (animation) animation->ResetToStart();
}

// Takes no event because it also serves as the animation's callback; it looks the event up again
// when it runs. With no event, every card is filled from a null game.
void VMUndergroundReadyRoom::SetCurrentOpponents() {
  Ptr<::GameEvent> event = CurrentEvent();
  for (int i = 0; i < Opponents; ++i) {
    Ptr<wire::ShortOpponentGame> game = event ? event->GetShortOpponentGame(i) : nullptr;
    SetOpponent(game.get(), i);
  }
}

void VMUndergroundReadyRoom::SetOpponent(const wire::ShortOpponentGame* game, int index) {
  ViewDataUndergroundReadyRoom* context = ContextReadyRoom();
  if (context && settings) FillOpponentCard(context->Opponent(index), *settings, game);
}

void VMUndergroundReadyRoom::Cache(const GameEvent& event) {
  cachedOpponents().Remember(event);
}

// Without an event OnStart leaves started_ false, and there is nothing to animate.
void VMUndergroundReadyRoom::OnShow() {
  if (!started_) return;
  opponentsAnimation->Play();
  attemptsAnimation->Play();
}

// The pick stays in the context when OnRace refuses, so a later OnRace can go on with the same
// rival.
void VMUndergroundReadyRoom::Pick(int index) {
  if (ViewDataUndergroundReadyRoom* context = ContextReadyRoom()) context->Selected.Set(index);
  OnRace();
}

// The checks run in order: a pick, then the engine, then the prepared answer. Nothing is written
// to the event or the profile until all three have passed.
void VMUndergroundReadyRoom::OnRace() {
  ViewDataUndergroundReadyRoom* context = ContextReadyRoom();
  if (!context || context->Selected() < 0) {
    if (tickersManager) tickersManager->ShowLocalizedMessage(Localize(ChooseRivalKey));
    return;
  }
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car && car->EngineBlown()) {
    RepairChoiceScreen::Open(*uiManager, {}, {}, car->Id());
    return;
  }
  Ptr<::GameEvent> event = CurrentEvent();
  // A missing event and an answer that is no longer valid both fall through to the sync alert
  // below.
  if (event && event->IsRacePrepareResponseValid()) {
    event->OpponentIndex = context->Selected();
    // The profile needs no test here: CurrentEvent reached the event through the same settings and
    // profile, so an event implies a profile.
    profile->CrossSessionData->SetLastPlayedEventType(
        static_cast<int32_t>(wire::EventType::UNDERGROUND_CHALLENGE));
    // The boosters screen opens from the close callback, after the rival's index is already on the
    // event.
    CloseScreen({{uiManager.ptr(), [] { Screens().Open<VMUndergroundBoosters>(); }}});
    return;
  }
  if (Alert* alert = uiManager->GetAlert())
    UndergroundEntry::ReportSyncLost(*alert, this, gameEventManager.ptr(),
                                     {{this, &VMUndergroundReadyRoom::LeaveToBriefing}});
}

void VMUndergroundReadyRoom::LeaveToBriefing() {
  CloseScreen(
      {{uiManager.ptr(), [] { Screens().Open<EventBriefingUndergroundChallengeController>(); }}});
}

// Back leads to the briefing only within the lobby scene; from any other scene the lobby itself is
// loaded. The scene is tested when the callback runs, not when the button is pressed.
void VMUndergroundReadyRoom::OnBackPressed() {
  CloseScreen({{uiManager.ptr(), [] {
                  if (SceneExtensions::IsLobbyScene())
                    Screens().Open<EventBriefingUndergroundChallengeController>();
                  else
                    Screens().LoadScene(SceneName::Lobby);
                }}});
}
