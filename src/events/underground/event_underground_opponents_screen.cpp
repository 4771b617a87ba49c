/*
 * Lays out the challenge's stages and rivals, takes the player's pick and starts the race with it.
 * InitBriefing fills labels, stage tiles and rival cards from the car's event; cards whose rival
 * has changed since the last showing animate out and back in. A card's Selected signal reaches
 * SelectOpponent, which remembers the card and opens the comparison panel with its boosters. Race
 * then writes the chosen boosters and the rival's index into the event and loads the race scene.
 * Child widgets are looked up by path on first use and cached.
 */
#include "events/underground/event_underground_opponents_screen.h"

#include <algorithm>

#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/opponent_view.h"
#include "career/career_race_loader.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "events/underground/event_underground_screen.h"
#include "events/underground/underground_boosters.h"
#include "events/underground/underground_entry.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "tutorial/tutorials_manager.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/CarClassTier.h"
#include "wire/Opponent.h"
#include "wire/PlayerCar.h"
#include "wire/Prize.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/TutorialType.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/record.h"

REFLECT(EventUndergroundStageSettings, Object, FIELD(NotPassedColor), FIELD(PassedColor),
        FIELD(CurrentColor), FIELD(whiteBlueprint), FIELD(blueBlueprint), FIELD(yellowBlueprint),
        FIELD(blackBlueprint));
REFLECT(EventUndergroundStage, Component, FIELD(stageImage), FIELD(rewardImage), FIELD(cashLabel));
// The template's "boosters" field holds scene paths, which is why it is bound to boosterPaths;
// Icons() turns them into components on first use.
REFLECT(UndergroundOpponent, Component, FIELD(opponentView),
        reflect::Field<Self, &Self::boosterPaths>("boosters"), OPTIONAL(animator), FIELD(showState),
        FIELD(hideState), FIELD(selectButton), OPTIONAL(selectedMark), METHOD(Select));
REFLECT(UndergroundSelectedOpponentView, Component, FIELD(playerView), FIELD(opponentView),
        FIELD(boosters), OPTIONAL(animator), FIELD(showState));
REFLECT(EventUndergroundOpponentsScreen, EventBriefingBaseV2, FIELD(_selectedOpponentView),
        reflect::Field<Self, &Self::stagePaths>("_stages"),
        reflect::Field<Self, &Self::opponentPaths>("_opponentsView"), FIELD(_distanceIcon),
        FIELD(_racesLeftLabel), FIELD(_triesLeftLabel), FIELD(_raceButton), METHOD(Race),
        METHOD(OnBackPressed));

using namespace UndergroundChallengeRules;

namespace {

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// The callback fires at once when there is no animator or it lacks the state. Callers such as
// InitOpponents put their next step in it, and a card without a hide animation would otherwise
// never get its new rival.
void Play(const Ref<Planimator>& animator, const std::string& state, Callback<> done = {}) {
  if (animator && animator->ContainsState(state)) {
    animator->Play(state, std::move(done));
    return;
  }
  done.Fire();
}

template <class T>
void Resolve(SceneObject& root, const std::vector<std::string>& paths, std::vector<Ref<T>>& out) {
  // A path that is not found still adds a null entry, so positions in the output match positions
  // in the path list. If the second of four paths is missing, the fourth widget is still at index
  // 3. Users of these lists therefore check each entry for null.
  for (const std::string& path : paths) {
    SceneObject* o = root.Find(path);
    out.emplace_back(o ? o->template GetComponent<T>() : nullptr);
  }
}

}  // namespace

// --- stage tiles ----------------------------------------------------------------------------

const std::string& EventUndergroundStageSettings::GetBlueprint(int32_t plusPoints) const {
  // Zero plus points, and any value outside 1 to 3, give the white picture.
  switch (plusPoints) {
    case 1:
      return blueBlueprint;
    case 2:
      return yellowBlueprint;
    case 3:
      return blackBlueprint;
    default:
      return whiteBlueprint;
  }
}

const std::string& EventUndergroundStageSettings::GetCard(wire::PrizeCardType card) const {
  // Cards reuse the four blueprint pictures, so changing one of them in the settings changes both
  // kinds of reward.
  switch (card) {
    case wire::PrizeCardType::BLUE_CARD:
      return blueBlueprint;
    case wire::PrizeCardType::YELLOW_CARD:
      return yellowBlueprint;
    case wire::PrizeCardType::BLACK_CARD:
      return blackBlueprint;
    default:
      return whiteBlueprint;
  }
}

Ptr<EventUndergroundStageSettings> EventUndergroundStageSettings::Load() {
  return Resources::Load<EventUndergroundStageSettings>(
      "GameplaySettings/EventUndergroundStageSettings");
}

EventUndergroundStageSettings* EventUndergroundStage::Settings() {
  // Each tile keeps its own reference after the first load. A load that returned null is tried
  // again on the next call, and the callers go on without pictures or colours meanwhile.
  if (!settings_) settings_ = EventUndergroundStageSettings::Load();
  return settings_.get();
}

// A null prize is valid input: the label shows 0 and the reward picture is hidden.
void EventUndergroundStage::Init(const wire::Prize* prize) {
  SetText(cashLabel, Format("{0}{1}", "~", prize ? prize->Funds() : 0));
  const bool withBlueprint = prize && prize->Blueprints() && prize->Blueprints()->Count() > 0;
  const bool withCard = prize && prize->Cards() && prize->Cards()->Count() > 0;
  rewardImage->GameObject()->SetActive(withBlueprint || withCard);
  EventUndergroundStageSettings* settings = Settings();
  if (!settings) return;
  // A card wins over a blueprint when a stage pays both.
  if (withCard) {
    rewardImage->SetPicture(settings->GetCard((*prize->Cards())[0]));
  } else if (withBlueprint) {
    // Only the first blueprint is pictured, however many the stage pays. A null entry is treated
    // as having zero plus points and gets the white picture.
    const auto& first = (*prize->Blueprints())[0];
    rewardImage->SetPicture(settings->GetBlueprint(first ? first->PlusPoints() : 0));
  }
}

void EventUndergroundStage::SetPassedState() {
  if (Settings()) stageImage->SetColor(Settings()->PassedColor);
}

void EventUndergroundStage::SetCurrentState() {
  if (Settings()) stageImage->SetColor(Settings()->CurrentColor);
}

void EventUndergroundStage::SetNotPassedState() {
  if (Settings()) stageImage->SetColor(Settings()->NotPassedColor);
}

// --- opponent cards -------------------------------------------------------------------------

const std::vector<Ref<UndergroundBooster>>& UndergroundOpponent::Icons() {
  // The flag, not the emptiness of the list, marks the lookup as done. Resolve appends, so a
  // second run would double the icons.
  if (!resolved_) {
    resolved_ = true;
    Resolve(*GameObject(), boosterPaths, icons_);
  }
  return icons_;
}

void UndergroundOpponent::Init(const Ptr<GameEventOpponentModel>& model,
                               std::vector<wire::CarBooster> boosters, int32_t index) {
  // Safe to call repeatedly on one card, as happens when a rival is replaced. All icons are
  // switched off before the new rival's are switched on; if the last rival had two boosters and
  // this one has one, the other icon does not linger.
  model_ = model;
  boosters_ = std::move(boosters);
  index_ = index;
  opponentView->Init(model_.get());
  for (const Ref<UndergroundBooster>& icon : Icons())
    if (icon) icon->Deactivate();
  for (wire::CarBooster kind : boosters_) {
    for (const Ref<UndergroundBooster>& icon : Icons())
      if (icon && icon->CarBooster() == kind) icon->Activate();
  }
}

GameEventOpponentModel* UndergroundOpponent::Model() const {
  return model_.get();
}

void UndergroundOpponent::SetSelected(bool selected) {
  if (SceneObject* mark = selectedMark.get()) mark->SetActive(selected);
}

void UndergroundOpponent::Show() {
  Play(animator, showState);
}

void UndergroundOpponent::Hide(Callback<> onHidden) {
  Play(animator, hideState, std::move(onHidden));
}

// --- the selected opponent ------------------------------------------------------------------

void UndergroundSelectedOpponentView::UpdateView(::Settings& settings,
                                                 const UndergroundOpponent& opponent) {
  // The player's side is filled again on each pick, along with the rival's.
  playerView->Init(OpponentModelFiller::FillPlayer(settings).get());
  opponentView->Init(opponent.Model());
  if (UndergroundBoosters* panel = boosters.get()) {
    // The panel is initialised before either side's boosters are put into it.
    panel->Init();
    panel->InitPlayerBoosters();
    panel->InitOpponentBoosters(&opponent.BoosterTypes());
  }
  // The object has to be active before Show plays its animation, and SelectOpponent's later call
  // to LinkKeys also tests whether it is active.
  GameObject()->SetActive(true);
  Show();
}

void UndergroundSelectedOpponentView::Show() {
  Play(animator, showState);
}

std::vector<wire::CarBooster> UndergroundSelectedOpponentView::GetActivatedPlayerBoosters() const {
  return boosters->ActivatedPlayerBoosters();
}

std::vector<wire::CarBooster> UndergroundSelectedOpponentView::GetAvailablePlayerBoosters() const {
  return boosters->AvailablePlayerBoosters();
}

// --- the screen -----------------------------------------------------------------------------

EventUndergroundOpponentsScreen::EventUndergroundOpponentsScreen() {
  // Race later stores this value as the last played event type.
  eventType = wire::EventType::UNDERGROUND_CHALLENGE;
}

void EventUndergroundOpponentsScreen::OnAwake() {
  // The race button is this screen's own: the base's entry checks are not the underground's.
  for (const Ref<UndergroundOpponent>& card : OpponentViews())
    if (card) card->Selected += {this, &EventUndergroundOpponentsScreen::SelectOpponent};
  // The comparison panel stays hidden until SelectOpponent fills it, so no empty rival is shown.
  _selectedOpponentView->GameObject()->SetActive(false);
}

const std::vector<Ref<UndergroundOpponent>>& EventUndergroundOpponentsScreen::OpponentViews() {
  // The flag is raised before the lookup and keeps Resolve from appending the same cards twice.
  // OnAwake is the first user here, so the cards exist before InitBriefing fills them.
  if (!opponentsResolved_) {
    opponentsResolved_ = true;
    Resolve(*GameObject(), opponentPaths, _opponentsView);
  }
  return _opponentsView;
}

const std::vector<Ref<EventUndergroundStage>>& EventUndergroundOpponentsScreen::Stages() {
  if (!stagesResolved_) {
    stagesResolved_ = true;
    Resolve(*GameObject(), stagePaths, _stages);
  }
  return _stages;
}

UndergroundOpponent* EventUndergroundOpponentsScreen::OpponentView() {
  const auto& cards = OpponentViews();
  return cards.empty() ? nullptr : cards.front().get();
}

int32_t EventUndergroundOpponentsScreen::CurrentRace() const {
  // Turns the model's zero-based race into the number shown to people: 0 becomes 1. Without a
  // model the answer is also 1.
  return EventModel ? EventModel->CurrentRace + 1 : 1;
}

void EventUndergroundOpponentsScreen::InitBriefing() {
  if (!GameEvent || !EventModel) return;
  if (!icons_) icons_ = DistanceIconsSettings::Load();
  if (icons_) {
    // An empty icon name means there is none for this distance, and the picture is left alone.
    const std::string icon = icons_->IconOf(EventModel->Distance);
    if (!icon.empty()) _distanceIcon->SetPicture(icon);
  }
  // Race() counts from zero, so 2 with a race count of 10 reads 3/10. The tries label below
  // subtracts losses from the allowed number: 3 allowed and 1 lost reads x2.
  SetText(_racesLeftLabel, Format("{0} {1}/{2}", Localize(LabelUnChallRaceCounter),
                                  GameEvent->Race() + 1, GameEvent->RaceCount()));
  // The model is filled when the list loads and may still hold the losses from before the
  // last race; the car's event is the one the race end updated.
  SetText(_triesLeftLabel, Format("x{0}", GameEvent->LossCount() - GameEvent->Loss()));
  InitStages();
  // InitOpponents must run before Remember further down. It asks the cache which rivals differ
  // from the remembered ones, and remembering the current event first would leave no difference to
  // find.
  InitOpponents();
  LinkKeys();
  GameEventCache::EventScreens().Remember(*GameEvent);
  if (tutorialsManager)
    tutorialsManager->StartTutorial(wire::TutorialType::UNDERGROUND_TOURNAMENT, 9);
}

void EventUndergroundOpponentsScreen::InitStages() {
  Ptr<List<Ptr<wire::Prize>>> prizes = GameEvent->StagePrizes();
  const int32_t count = GameEvent->RaceCount();
  const int32_t race = GameEvent->Race();
  const auto& stages = Stages();
  for (size_t i = 0; i < stages.size(); ++i) {
    EventUndergroundStage* stage = stages[i].get();
    if (!stage) continue;
    const auto index = static_cast<int32_t>(i);
    // Tiles beyond the race count are hidden and not filled: with ten tiles and eight races,
    // indexes 8 and 9 disappear.
    stage->GameObject()->SetActive(index < count);
    if (index >= count) continue;
    const wire::Prize* prize = prizes && i < prizes->size() ? (*prizes)[i].get() : nullptr;
    // A missing prize is logged but does not stop the tile, which still gets its state colour.
    // With Race() at 2, tiles 0 and 1 are passed, 2 is current and the rest are not passed.
    if (!prize) Log::Warning(Format("The underground challenge has no prize for stage {0}", i));
    stage->Init(prize);
    if (index < race)
      stage->SetPassedState();
    else if (index == race)
      stage->SetCurrentState();
    else
      stage->SetNotPassedState();
  }
}

void EventUndergroundOpponentsScreen::InitOpponents() {
  // The cache reports on four places, and the loop below indexes this array up to MaxOpponents, so
  // raising that limit above four means widening the array as well.
  const std::array<bool, 4> replaced = GameEventCache::EventScreens().Replaced(*GameEvent);
  const auto& cards = OpponentViews();
  for (size_t i = 0; i < cards.size() && i < static_cast<size_t>(MaxOpponents); ++i) {
    UndergroundOpponent* card = cards[i].get();
    if (!card) continue;
    if (!replaced[i]) {
      // An unchanged rival is filled in directly, with no animation.
      SetOpponent(i);
      continue;
    }
    // A new rival took this place since the last showing: the old card leaves first.
    card->Hide({{this, [this, i] {
                   // The callback keeps the index and looks the card up again when it runs. That
                   // may be immediately, if the card has no hide animation, or later, when the
                   // animation ends. The new data is set between hiding and showing, so the swap
                   // is not seen.
                   SetOpponent(i);
                   if (UndergroundOpponent* shown = OpponentViews()[i].get()) shown->Show();
                 }}});
  }
}

void EventUndergroundOpponentsScreen::SetOpponent(size_t index) {
  UndergroundOpponent* card = OpponentViews()[index].get();
  if (!card || !settings) return;
  const auto at = static_cast<int32_t>(index);
  Ptr<wire::ShortOpponentGame> game = GameEvent ? GameEvent->GetShortOpponentGame(at) : nullptr;
  // A place without a complete rival still gets a card: a generated opponent without boosters,
  // under the same index.
  if (!game || !game->Opponent() || !game->OpponentCar()) {
    card->Init(OpponentModelFiller::FillRatingLadderOpponent(*settings), {}, at);
    return;
  }
  const auto& opponent = game->Opponent();
  const auto& car = game->OpponentCar();
  auto model = New<GameEventOpponentModel>();
  model->Name = opponent->Name();
  model->CarId = car->CarId();
  // A car missing from the catalogue only costs the card its model name and class tier; the
  // remaining fields are still filled.
  if (Ptr<Cars::Car> stock = settings->Cars() ? settings->Cars()->Item(car->CarId()) : nullptr) {
    model->CarName = stock->ModelName();
    auto tier = New<wire::CarClassTier>();
    tier->SetCarClass(stock->Class());
    tier->SetTier(stock->Tier());
    model->CarClassTier = tier;
  } else {
    Log::Warning(
        Format("The underground opponent's car {0} is not in the catalogue", car->CarId()));
  }
  model->CarBrand = OpponentModelFiller::GetBrandName(*settings, car->CarId());
  model->CountryIcon = std::to_string(opponent->CountryId());
  model->PotentialRank = car->PotentialRank();
  OpponentModelFiller::FillCarTexture(*settings, *model);
  OpponentModelFiller::FillBrandIcon(*settings, *model);
  // A car without a booster list gives an empty vector, and Init then leaves all the icons off.
  std::vector<wire::CarBooster> boosters;
  if (const auto& kinds = car->CarBoosters())
    for (wire::CarBooster kind : *kinds) boosters.push_back(kind);
  card->Init(model, std::move(boosters), at);
}

void EventUndergroundOpponentsScreen::SelectOpponent(UndergroundOpponent* opponent) {
  if (!opponent) return;
  // Race reads this pointer to learn the rival's index, and a null value there means nothing has
  // been picked yet.
  _lastSelectedOpponent = opponent;
  for (const Ref<UndergroundOpponent>& card : OpponentViews())
    if (card) card->SetSelected(card.get() == opponent);
  // The panel of the picked rival stands where the hint to pick one was.
  if (SceneObject* hint = GameObject()->Find("Hint")) hint->SetActive(false);
  if (settings) _selectedOpponentView->UpdateView(*settings, *opponent);
  // The links are made again because the panel is now visible, so Down from a rival should lead to
  // the boosters instead of the race button.
  LinkKeys();
}

// The rivals, the boosters and the race button lie too far apart for the arrows' search: Down
// from a rival goes to the player's boosters once the panel shows, else to the race button, and
// Down from a booster to the race button.
void EventUndergroundOpponentsScreen::LinkKeys() {
  const Ref<SceneObject> race(_raceButton->GameObject());
  Ref<SceneObject> below = race;
  // While the panel is hidden its boosters cannot take focus, so below keeps pointing at the race
  // button. Once it shows, all rival cards lead to the first booster. Entries without a
  // UiSelectable are passed over.
  if (_selectedOpponentView->GameObject()->ActiveInHierarchy()) {
    const auto& boosters = _selectedOpponentView->boosters->PlayerBoosters();
    if (!boosters.empty() && boosters.front())
      below = Ref<SceneObject>(boosters.front()->GameObject());
    for (const Ref<UndergroundBooster>& booster : boosters)
      if (auto* key = booster ? booster->GetComponent<UiSelectable>() : nullptr)
        key->nav_down = race;
  }
  for (const Ref<UndergroundOpponent>& card : OpponentViews())
    if (auto* key = card ? card->GetComponent<UiSelectable>() : nullptr) key->nav_down = below;
}

void EventUndergroundOpponentsScreen::UpdatePlayerStatsAfterRace(FullPlayerStatistics* stats) {
  playerStats_ = stats;
}

void EventUndergroundOpponentsScreen::LeaveToLobby() {
  // In the lobby scene, closing the screen is enough to be back there; from any other scene the
  // lobby has to be loaded.
  if (SceneExtensions::IsLobbyScene())
    CloseScreen();
  else
    uiManager->LoadScene(SceneName::Lobby);
}

void EventUndergroundOpponentsScreen::Race() {
  if (_race) return;
  // The flag goes up before the checks, so a second press cannot start the race twice. The branch
  // for a missing rival is the one place that lowers it.
  _race = true;
  Alert* alert = uiManager->GetAlert();
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<::GameEvent> event =
      car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  if (!event) return;
  const Callback<> leave{{this, &EventUndergroundOpponentsScreen::LeaveToLobby}};
  // The start conditions, including a blown engine, are judged before the choice of rival, so a
  // player who cannot race is not first asked to pick one. Both outcomes that leave the screen
  // share the same callback.
  if (!UndergroundEntry::MayStart(
          CheckRaceStart(*event, car->Thrift() && car->Thrift()->EngineBlown()), *event, alert,
          this, gameEventManager.ptr(), leave, leave))
    return;
  if (!_lastSelectedOpponent) {
    // Nothing starts without a rival; the player may still pick one and press again.
    _race = false;
    ShowChooseRival();
    return;
  }
  // The event belongs to the car and can still carry boosters from an earlier start, so both lists
  // are emptied before being filled.
  event->UseCarBoosters()->clear();
  event->PurchaseCarBoosters()->clear();
  const std::vector<wire::CarBooster> activated =
      _selectedOpponentView->GetActivatedPlayerBoosters();
  const std::vector<wire::CarBooster> owned = _selectedOpponentView->GetAvailablePlayerBoosters();
  // Each activated booster is used, and those the player does not own are also marked for
  // purchase. With nitro-like kinds A and B activated and only A owned, the use list is A and B
  // and the purchase list is B.
  for (wire::CarBooster kind : activated) {
    event->UseCarBoosters()->Add(kind);
    if (std::find(owned.begin(), owned.end(), kind) == owned.end())
      event->PurchaseCarBoosters()->Add(kind);
  }
  // This is the card's place in the list, the same index SetOpponent passed to
  // GetShortOpponentGame, so the race gets the rival shown on the card.
  event->OpponentIndex = _lastSelectedOpponent->Index();
  // The profile needs no null check here: the event was found through its current car.
  profile->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(eventType));
  // Loading comes last, once the boosters and the rival's index are in the event.
  CareerRaceLoader::LoadRace(*uiManager, event->RaceTrack(),
                             event->WithTrafficLight() ? "ReactionRace" : "GameEventRace");
}

void EventUndergroundOpponentsScreen::OnBackPressed() {
  // Back leads to the underground entry screen when the lobby scene is loaded. Elsewhere the lobby
  // scene is loaded instead. Both callbacks are bound to the UI manager, since this screen is
  // closing.
  if (SceneExtensions::IsLobbyScene()) {
    CloseScreen({{uiManager.ptr(), [] {
                    DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundScreen>();
                  }}});
    return;
  }
  CloseScreen({{uiManager.ptr(),
                [] { DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby); }}});
}
