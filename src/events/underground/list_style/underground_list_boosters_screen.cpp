/*
 * Builds a context holding both car cards and the list of boosters, draws it, and turns presses
 * into booster states and finally into the event's booster lists. A row's press goes through
 * SelectBooster to the list's selection, whose change calls OnActivateBooster; that alters the
 * state bits and redraws. The player's card follows its context by itself, while the rows and
 * labels change only through Redraw. OnRace reads the state bits to tell what is merely used from
 * what must also be bought. The current car and event are looked up anew when needed and not kept.
 */
#include "events/underground/list_style/underground_list_boosters_screen.h"

#include "career/career_race_loader.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/boosters_settings.h"
#include "events/game_event_manager.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "events/underground/list_style/underground_list_contexts.h"
#include "events/underground/list_style/underground_ready_room.h"
#include "events/underground/underground_entry.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/animation/qor_animations_ready_room.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/Price.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGame.h"

REFLECT(UndergroundListBooster, Component, FIELD(icon), FIELD(nameLabel), FIELD(descriptionLabel),
        FIELD(priceLabel), FIELD(countLabel), FIELD(priceGO), FIELD(countGO), FIELD(onGO),
        FIELD(offGO), FIELD(index), METHOD(Press));
REFLECT(VMUndergroundBoosters, ViewModelWithContextAbstract, FIELD(attemptsAnimation),
        FIELD(playerCarCard), FIELD(opponentCarCard), FIELD(layout), FIELD(attempts),
        FIELD(distanceLabel), FIELD(racesLabel), FIELD(attemptsLabel), METHOD(OnRace),
        METHOD(OnBackPressed), METHOD(OnControlGarageReceived), METHOD(SelectBooster));

using namespace UndergroundChallengeRules;

namespace {

UIManager& Screens() {
  return *DependencyInjector::Resolve<UIManager>();
}

// Null when the settings, the profile, its car list or the current car is absent, so callers must
// test the result.
Ptr<PlayerCar> CurrentCar(const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// The event hangs on the car: another current car means another event, and no car means no event.
Ptr<GameEvent> CurrentEvent(const Settings* settings) {
  Ptr<PlayerCar> car = CurrentCar(settings);
  return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
}

}  // namespace

// --- one booster row --------------------------------------------------------------------------

void UndergroundListBooster::Show(const ViewDataCarBooster& booster) {
  // A booster without a picture name leaves the row's icon as it is.
  if (icon && !booster.IconSpriteName().empty()) icon->SetPicture(booster.IconSpriteName());
  nameLabel->SetText(booster.NameString());
  descriptionLabel->SetText(booster.Description());
  // The two bits are independent: state 1 is owned and off, 3 is owned and on, and 2 is a missing
  // booster switched on to be bought. Price and count therefore exclude each other, while the lit
  // mark can go with either.
  const bool owned = booster.State() & VMUndergroundBoosters::AVAILABLE;
  const bool on = booster.State() & VMUndergroundBoosters::ACTIVATED;
  priceLabel->SetText(Format("\xE2\x84\x96{0}", booster.Price()));
  priceGO->SetActive(!owned);
  countLabel->SetText(booster.AvailableString());
  countGO->SetActive(owned);
  onGO->SetActive(on);
  offGO->SetActive(!on);
}

// Sends the row's own `index`, while Redraw pairs rows with boosters by their order under
// `layout`. The two must agree, or a press would switch a booster other than the one shown.
void UndergroundListBooster::Press() {
  if (auto* screen = GameObject()->GetComponentInParent<VMUndergroundBoosters>())
    screen->SelectBooster(index);
}

// --- the screen -------------------------------------------------------------------------------

ViewDataUndergroundBoosters* VMUndergroundBoosters::ContextBoosters() const {
  return dynamic_cast<ViewDataUndergroundBoosters*>(Context());
}

void VMUndergroundBoosters::SetCarBooster(ViewDataCarBooster& booster, wire::CarBooster kind,
                                          int32_t count, int32_t price) {
  booster.BoosterType = kind;
  booster.Price.Set(price);
  // A count of 2 gives state 1 and the text "x2"; a count of 0 leaves the state at 0 and the text
  // unset. The state is built from zero, so an earlier activation is dropped.
  int32_t state = ABSENT;
  if (count > 0) {
    state |= AVAILABLE;
    booster.AvailableString.Set(Format("x{0}", count));
  }
  booster.State.Set(state);
  Ptr<BoostersSettings> table = BoostersSettings::Load();
  // Without the table, or without an entry for this kind, the description, name and icon are left
  // as they were; kind, price and state are already set by then.
  if (const BoostersSettings::Booster* b = table ? table->GetBooster(kind) : nullptr) {
    booster.Description.Set(Localize(b->BoosterDescriptionKey));
    booster.NameString.Set(Localize(b->BoosterNameKeyLocolize));
    booster.IconSpriteName.Set(b->BoosterIcon);
  }
}

void VMUndergroundBoosters::OnAwake() {
  auto context = New<ViewDataUndergroundBoosters>();
  // Must come first, because FillOpponentCar and Redraw reach the context through ContextBoosters
  // and do nothing without it.
  SetContext(context);
  const auto& profile = settings ? settings->Profile() : nullptr;
  for (wire::CarBooster kind : kBoosterKinds) {
    auto booster = New<ViewDataCarBooster>();
    Ptr<wire::Price> price = settings ? settings->GetPrice(BoosterPriceId(kind)) : nullptr;
    SetCarBooster(*booster, kind, profile ? profile->GetCarBooster(kind) : 0,
                  price ? price->PremiumAmount() : 0);
    context->Boosters.Add(booster);
  }
  // Subscribed after the list is filled, so adding the boosters cannot reach the handler.
  context->Boosters.selection_changed += {this, &VMUndergroundBoosters::OnActivateBooster};
  // The player's card.
  ViewDataUndergroundOpponent& player = context->PlayerCar();
  if (settings) FillPlayerCarCard(player, *settings);
  if (profile) player.PlayerName.Set(profile->Username());
  FillOpponentCar();
  Ptr<GameEvent> event = CurrentEvent(settings.get());
  if (event) {
    // The chosen opponent's game gives the distance when it is found; otherwise the event's own
    // distance is shown.
    Ptr<wire::ShortOpponentGame> game = event->GetShortOpponentGame(event->OpponentIndex);
    context->Distance.Set(
        UndergroundDistanceText(static_cast<int32_t>(game ? game->Distance() : event->Distance())));
    // With LossCount 3 and Loss 1 the attempts are shown with two left; with Loss 0 they stay
    // hidden. The race is shown one higher than stored, so Race 1 with RaceCount 5 reads "2/5".
    context->TriesEnabled.Set(event->Loss() > 0);
    context->NumTriesLeft.Set(event->LossCount() - event->Loss());
    context->NumRacesLeft.Set(Format("{0}/{1}", event->Race() + 1, event->RaceCount()));
  }
  if (QorAnimationUCReadyRoomAttempts* marks = attemptsAnimation.get()) {
    // Both counts get the same value, so the marks start without a difference between the previous
    // and the present number.
    marks->attemptsCount = context->NumTriesLeft();
    marks->previousAttemptsCount = context->NumTriesLeft();
    marks->ResetAttempts();
  }
  playerCarCard->Show(&player);
  opponentCarCard->Show(&context->OpponentCar());
  // The rows must be collected before Redraw, which walks this list; their order decides which
  // booster each one shows.
  boosterRows.clear();
  if (SceneObject* rows = layout.get())
    for (auto* row : rows->GetComponentsInChildren<UndergroundListBooster>())
      boosterRows.emplace_back(row);
  Redraw();
  if (!boosterRows.empty() && boosterRows.front()) SelectedItem = boosterRows.front()->GameObject();
}

void VMUndergroundBoosters::FillOpponentCar() {
  ViewDataUndergroundBoosters* context = ContextBoosters();
  Ptr<GameEvent> event = CurrentEvent(settings.get());
  if (!context || !settings) return;
  Ptr<wire::ShortOpponentGame> game =
      event ? event->GetShortOpponentGame(event->OpponentIndex) : nullptr;
  ViewDataUndergroundOpponent& card = context->OpponentCar();
  // A null game is allowed here and gives the "--" card.
  FillOpponentCard(card, *settings, game.get());
  if (game && game->Opponent()) card.PlayerName.Set(game->Opponent()->Name());
}

void VMUndergroundBoosters::Redraw() {
  ViewDataUndergroundBoosters* context = ContextBoosters();
  if (!context) return;
  // The shorter of the two lists sets the limit: surplus rows are left undrawn, and surplus
  // boosters have no row.
  for (size_t i = 0; i < boosterRows.size(); ++i)
    if (UndergroundListBooster* row = boosterRows[i].get();
        row && static_cast<int>(i) < context->Boosters.Count())
      row->Show(*context->Boosters[static_cast<int>(i)]);
  distanceLabel->SetText(context->Distance());
  racesLabel->SetText(context->NumRacesLeft());
  attempts->SetActive(context->TriesEnabled());
  attemptsLabel->SetText(Format("x{0}", context->NumTriesLeft()));
}

void VMUndergroundBoosters::SelectBooster(int index) {
  ViewDataUndergroundBoosters* context = ContextBoosters();
  if (!context) return;
  // Every press is a change of the selection, so the same booster pressed again switches back.
  context->Boosters.SetSelectedIndex(-1);
  // When the step to -1 calls OnActivateBooster, it only clears the Selected flags and returns;
  // this second step does the switching.
  context->Boosters.SetSelectedIndex(index);
}

void VMUndergroundBoosters::OnActivateBooster() {
  ViewDataUndergroundBoosters* context = ContextBoosters();
  if (!context) return;
  const int selected = context->Boosters.SelectedIndex();
  for (int i = 0; i < context->Boosters.Count(); ++i)
    context->Boosters[i]->Selected.Set(i == selected);
  if (selected < 0) return;
  ViewDataCarBooster& booster = *context->Boosters[selected];
  const int32_t state = booster.State();
  if (state & ACTIVATED) {
    // Only the activation bit is cleared, so an owned booster goes from 3 to 1 and a missing one
    // from 2 to 0.
    booster.State.Set(state & ~ACTIVATED);
  } else if (state & AVAILABLE) {
    booster.State.Set(state | ACTIVATED);
  } else {
    // A missing booster is bought at the start: the premium funds must cover it with every
    // booster already on, owned or not.
    auto total = New<wire::Price>();
    // For example, a booster priced 30 with another already on at 20 needs 50; with funds of 45
    // the popup is given the shortfall of 5. The return then leaves the booster off. Passing the
    // check spends nothing, as it only sets the bit.
    total->SetPremiumAmount(booster.Price());
    for (const auto& other : context->Boosters.Items()) {
      if (!(other->State() & ACTIVATED)) continue;
      auto price = New<wire::Price>();
      price->SetPremiumAmount(other->Price());
      total->Add(*price);
    }
    const auto& profile = settings ? settings->Profile() : nullptr;
    if (!PriceChecks::IsEnoughPremiumFunds(total.get(), profile.get())) {
      OpenNotEnoughPopup(true, total->PremiumAmount() - (profile ? profile->PremiumFunds() : 0));
      return;
    }
    booster.State.Set(state | ACTIVATED);
  }
  // The card takes the full list of active kinds, so it is gathered afresh after each switch.
  // Setting it redraws the player's card, which Redraw below does not touch.
  std::vector<wire::CarBooster> on;
  for (const auto& b : context->Boosters.Items())
    if (b->State() & ACTIVATED) on.push_back(b->BoosterType);
  context->PlayerCar().SetBoostersActivity(on);
  Redraw();
}

// In the lobby scene closing the screen is enough; from another scene the lobby has to be loaded.
void VMUndergroundBoosters::LeaveScreen() {
  if (SceneExtensions::IsLobbyScene())
    CloseScreen();
  else
    uiManager->LoadScene(SceneName::Lobby);
}

void VMUndergroundBoosters::OnControlGarageReceived() {
  LeaveScreen();
}

void VMUndergroundBoosters::OnRace() {
  if (race) return;
  // Set before the checks, so a later press is ignored whatever they answer.
  race = true;
  Ptr<PlayerCar> car = CurrentCar(settings.get());
  Ptr<GameEvent> event = CurrentEvent(settings.get());
  ViewDataUndergroundBoosters* context = ContextBoosters();
  if (!event || !context) return;
  // MayStart receives the result of CheckRaceStart and two callbacks, both ending in LeaveScreen.
  // The booster lists are written and the race loaded only when it returns true.
  if (!UndergroundEntry::MayStart(CheckRaceStart(*event, car && car->EngineBlown()), *event,
                                  uiManager->GetAlert(), this, gameEventManager.ptr(),
                                  {{this, &VMUndergroundBoosters::OnControlGarageReceived}},
                                  {{this, &VMUndergroundBoosters::LeaveScreen}}))
    return;
  // The event is not owned by this screen and may hold an earlier choice, so both lists are
  // emptied before they are filled.
  event->UseCarBoosters()->clear();
  event->PurchaseCarBoosters()->clear();
  for (const auto& b : context->Boosters.Items()) {
    if (!(b->State() & ACTIVATED)) continue;
    // State 3, owned and on, goes into the use list alone; state 2, missing and on, goes into both
    // lists.
    event->UseCarBoosters()->Add(b->BoosterType);
    if (!(b->State() & AVAILABLE)) event->PurchaseCarBoosters()->Add(b->BoosterType);
  }
  CareerRaceLoader::LoadRace(*uiManager, event->RaceTrack(),
                             event->WithTrafficLight() ? "ReactionRace" : "GameEventRace");
}

void VMUndergroundBoosters::OpenReadyRoom() {
  CloseScreen({{uiManager.ptr(), [] { Screens().Open<VMUndergroundReadyRoom>(); }}});
}

void VMUndergroundBoosters::OnBackPressed() {
  Ptr<GameEvent> event = CurrentEvent(settings.get());
  // A valid answer needs no request, so this way back comes before the `loading` guard.
  if (event && event->IsRacePrepareResponseValid()) {
    OpenReadyRoom();
    return;
  }
  if (loading) return;
  loading = true;
  ::Loading* overlay = uiManager->GetLoading();
  // The overlay is hidden on each way out: no event, success and failure. It is looked up again
  // each time and not captured. Success outside the lobby scene loads the lobby instead of opening
  // the ready room.
  auto prepare = [this, event] {
    auto hide = [] {
      if (::Loading* l = Screens().GetLoading()) l->Hide();
    };
    if (!event) {
      hide();
      LeaveScreen();
      return;
    }
    gameEventManager->PrepareRace(event,
                                  {{this,
                                    [this, hide] {
                                      hide();
                                      if (SceneExtensions::IsLobbyScene())
                                        OpenReadyRoom();
                                      else
                                        uiManager->LoadScene(SceneName::Lobby);
                                    }}},
                                  {{this, [this, hide](std::exception_ptr) {
                                      hide();
                                      LeaveScreen();
                                    }}});
  };
  // Without an overlay the reload still runs, directly.
  if (overlay)
    overlay->ShowDefault({{this, prepare}});
  else
    prepare();
}
