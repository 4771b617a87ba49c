/*
 * Keeps three things in step: the row of the player's cars, the car chosen for the racer and the
 * two work tiles. OnStart prepares the tiles, loads the cars and picks one; a later choice, by
 * code or by a press in the row, ends in OnCarSelected, which hands the car to both tiles, stores
 * it, redraws the car block and closes the row. Sending the racer off goes through the crew
 * manager, and the chosen tile is refreshed in the success callback. Hiding a part of the screen
 * can take the focus with it, so KeysInUse is read before the change and the focus is moved after
 * it.
 */
#include "upgrades/crew/crew_racer_screen.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "cars/tiles/car_tiles.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "services/video_offers_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/crew_racer_tile.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CrewRacerWork.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/VideoOfferType.h"

// carThumbnail is the one reference registered as optional, and ShowCar tests it before it asks
// for a picture.
REFLECT(CrewRacerScreen, ScreenController, FIELD(raceOneTile), FIELD(raceTwoTile),
        FIELD(carBrandText), FIELD(carModelText), FIELD(carRankText), FIELD(carRatingText),
        FIELD(wrongCarText), FIELD(carClassIcon), FIELD(carRatingIcon), OPTIONAL(carThumbnail),
        FIELD(lowMenu), FIELD(changeCarBtn), FIELD(carInfoGO), FIELD(additionalBtnsContainer),
        FIELD(carsList), FIELD(snapList), FIELD(startButton), FIELD(finishButton),
        FIELD(videoButton), FIELD(closeCarsListButton), METHOD(OnStartRace), METHOD(OnForceRace),
        METHOD(OnChangeCar), METHOD(OnCloseCarsList), METHOD(AccelerateCooldownByVideoAd));

namespace {

// An unset reference is passed over, so callers can show or hide template parts without testing
// each one.
void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* object = o.get()) object->SetActive(on);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (UiText* t = label.get()) t->SetText(std::move(text));
}

}  // namespace

// A caller that passes a callback gets it in every case: at once when there is no UI manager or
// the screen fails to open, otherwise through OnClosed of the active or the newly opened screen.
void CrewRacerScreen::Launch(Callback<> onClosed) {
  if (!DependencyInjector::Has<UIManager>()) {
    onClosed.Fire();
    return;
  }
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (auto* active = dynamic_cast<CrewRacerScreen*>(ui->ActiveScreen())) {
    // The screen is already up, so the callback joins the handlers it has and no second copy is
    // opened.
    if (onClosed) active->OnClosed += {active, [onClosed] { onClosed.Fire(); }};
    return;
  }
  auto* screen = ui->Open<CrewRacerScreen>();
  if (!screen) {
    onClosed.Fire();
    return;
  }
  if (onClosed) screen->OnClosed += {screen, [onClosed] { onClosed.Fire(); }};
}

void CrewRacerScreen::OnAwake() {
  // Subscribed before any row is built, so that a choice made while OnChangeCar fills the row also
  // reaches OnTileChosen.
  snapList->OnCarSelected += {this, &CrewRacerScreen::OnTileChosen};
}

void CrewRacerScreen::OnStart() {
  CrewRacerTile* one = raceOneTile.get();
  CrewRacerTile* two = raceTwoTile.get();
  // Each tile is given the other one, because a tile in cooldown hands the selection over and a
  // free tile must know whether the other work is running.
  if (one) one->Init(two, wire::CrewRacerWorkType::RACE_ONE);
  if (two) two->Init(one, wire::CrewRacerWorkType::RACE_TWO);
  LoadCarTiles();
  // The racer needs a car besides the one the player keeps. With a single car nothing is chosen,
  // selectedCar_ stays null and OnStartRace returns without sending anything.
  if (cars_.size() > 1) {
    ShowObject(additionalBtnsContainer, true);
    ChooseSelectedCar();
  } else {
    ShowObject(changeCarBtn, false);
    SetText(wrongCarText, Localize("labelCrewRacerOneCarHint"));
    ShowObject(carInfoGO, false);
    ShowObject(additionalBtnsContainer, false);
  }
  crewManager->MarkCrewMember(wire::CrewSpeciality::RACER, false);
  ShowObject(carsList, false);
  CheckChangeCar();
}

void CrewRacerScreen::OnShow() {
  // A work may have started or ended since the screen was last in front, so the change button is
  // decided again on each show.
  CheckChangeCar();
  FocusFirstButton(false);
}

// The first button the player can press: the chosen work's send or finish button, else the
// chosen work's tile (a free work beside a running one has neither button), else the first
// work's tile. It is also where the keys start when they come to the screen from elsewhere.
void CrewRacerScreen::FocusFirstButton(bool keysWereOn) {
  // Filled in order of preference: start button, finish button, the chosen tile's toggle, then the
  // first tile's toggle. The pad gets the whole list, while the loop below takes the first entry
  // that is both interactable and visible.
  std::vector<UiSelectable*> candidates;
  if (CrewRacerTile* tile = SelectedTile()) {
    for (const Ref<SceneObject>& b : {tile->startBtn, tile->forceBtn})
      if (SceneObject* o = b.get(); o && o->ActiveInHierarchy())
        if (auto* button = o->GetComponent<UiButton>()) candidates.push_back(button);
    if (UiToggle* t = tile->tileBtn.get()) candidates.push_back(t);
  }
  // When the first tile is the chosen one, its toggle is in the list twice. The loop stops at the
  // first usable entry, so the repeat has no effect there.
  if (UiToggle* t = raceOneTile ? raceOneTile->tileBtn.get() : nullptr) candidates.push_back(t);
  UpdateGamepadSelected(candidates);
  for (UiSelectable* c : candidates) {
    if (!c->Interactable() || !c->GameObject()->ActiveInHierarchy()) continue;
    SelectedItem = c->GameObject();
    KeepKeysOn(c, keysWereOn);
    break;
  }
}

// With no first tile this gives the second, which may itself be null, so callers test the result.
CrewRacerTile* CrewRacerScreen::SelectedTile() const {
  CrewRacerTile* one = raceOneTile.get();
  return one && one->IsSelected() ? one : raceTwoTile.get();
}

bool CrewRacerScreen::IsCarsListShown() const {
  SceneObject* list = carsList.get();
  // Looks at the list's own flag, so the answer does not depend on whether its parents are
  // visible.
  return list && list->ActiveSelf();
}

// Keeps just the cars that are not of the FUN class and have a stock car. MakeCarTiles and
// ShowBrokenCarMarks rely on this and use the entries without null tests. Clearing tilesMade_
// makes the next opening of the row build it from the new list.
void CrewRacerScreen::LoadCarTiles() {
  cars_.clear();
  tilesMade_ = false;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->PlayerCars) return;
  for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items())
    if (car && car->Class() != wire::CarClass::FUN && car->StockCar()) cars_.push_back(car);
}

void CrewRacerScreen::MakeCarTiles() {
  CarTileList* list = snapList.get();
  if (!list || tilesMade_) return;
  // The row is made once it is shown: its snapping list lays out only what is active.
  tilesMade_ = true;
  // Built in the order of cars_, because the rest of the screen pairs a tile with its car by
  // position alone.
  std::vector<Ptr<Cars::Car>> stock;
  for (const Ptr<PlayerCar>& car : cars_) stock.push_back(car->StockCar());
  list->Init(stock);
  int index = 0;
  for (const Ref<CarTileBase>& tile : list->Tiles()) {
    CarTileBase* t = tile.get();
    if (!t) continue;
    t->GameObject()->SetName("Element-CarTile-Racer-" + std::to_string(index));
    // A press on the tile that is chosen already changes nothing in the row; for a car with a
    // blown engine it still offers the repair.
    if (UiButton* b = t->SelectButton())
      UIExtensions::AlwaysListenClick(
          *b, {{this, [this, i = static_cast<size_t>(index)] {
                  // A press that changes the selection is already handled by OnTileChosen, which
                  // notes the frame. Without the frame test the same press could open the repair
                  // screen twice. The index is tested too, since cars_ may have been reloaded
                  // after the tile was made.
                  if (chosenFrame_ == Time::frameCount() || i >= cars_.size()) return;
                  if (cars_[i]->EngineBlown()) CheckSelectedCar(cars_[i]);
                }}});
    ++index;
  }
  if (SnapList* snap = list->snapList.get()) snap->Align(false);
}

// A car whose engine is blown carries the broken-engine mark in the row; a repair clears it the
// next time the row opens.
void CrewRacerScreen::ShowBrokenCarMarks() {
  CarTileList* list = snapList.get();
  if (!list) return;
  const auto& tiles = list->Tiles();
  // Both lengths bound the loop, so a row and a car list of different sizes cannot lead past the
  // end of either.
  for (size_t i = 0; i < tiles.size() && i < cars_.size(); ++i)
    if (CarTileBase* tile = tiles[i].get())
      if (SceneObject* mark = tile->GameObject()->Find("Icons-Layer/BrokenCar"))
        mark->SetActive(cars_[i]->EngineBlown());
}

// Prefers the car already away with the racer, then the one stored from last time. A car that is
// gone, of the FUN class or the player's current one gives way to the first in the row. If that is
// current or blown too, the second is taken: with cars 10, 20, 30, current 10 and stored 10, the
// first is 10 again, so 20 is chosen.
void CrewRacerScreen::ChooseSelectedCar() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || cars_.empty()) return;
  ::PlayerCars& owned = *profile->PlayerCars;
  // Reached only with a filled cars_, which LoadCarTiles fills only from an existing PlayerCars.
  Ptr<PlayerCar> candidate =
      owned.GetCarById(crewManager ? crewManager->CrewRacerActiveCarId() : 0);
  if (!candidate && profile->CrossSessionData)
    candidate = owned.GetCarById(profile->CrossSessionData->CrewRacerLastSelectedCarId());
  Ptr<PlayerCar> current = owned.CurrentCar();
  auto isCurrent = [&](const Ptr<PlayerCar>& car) { return current && car->Id() == current->Id(); };
  if (!candidate || candidate->Class() == wire::CarClass::FUN || isCurrent(candidate))
    candidate = cars_.front();
  if ((isCurrent(candidate) || candidate->EngineBlown()) && cars_.size() > 1) candidate = cars_[1];
  OnCarSelected(candidate);
}

void CrewRacerScreen::CheckChangeCar() {
  // The car cannot be changed while a work is running, nor when there is no second car to change
  // to.
  const bool working = crewManager && crewManager->GetCrewRacerActiveWork();
  ShowObject(changeCarBtn, !working && cars_.size() > 1);
}

void CrewRacerScreen::OnTileChosen(const Ptr<Cars::Car>&) {
  // Noted before anything else, so that the click listener of the same tile sees it whichever way
  // this method leaves.
  chosenFrame_ = Time::frameCount();
  CarTileList* list = snapList.get();
  if (!list) return;
  const auto& tiles = list->Tiles();
  for (size_t i = 0; i < tiles.size() && i < cars_.size(); ++i) {
    // The event carries a stock car, but the screen needs the player's own car, so it is found by
    // the position of the selected tile.
    if (tiles[i].get() == list->SelectedTile()) {
      CheckSelectedCar(cars_[i]);
      return;
    }
  }
}

void CrewRacerScreen::CheckSelectedCar(const Ptr<PlayerCar>& car) {
  // A selection made by OnChangeCar only marks the car chosen earlier, so it must not bring up the
  // repair question for a blown engine.
  if (selectedFromCode_ || !car->EngineBlown()) {
    OnCarSelected(car);
    return;
  }
  auto* repair = uiManager ? uiManager->Open<RepairChoiceScreen>() : nullptr;
  // Without a repair screen the choice still goes through, and OnCarSelected shows the
  // broken-engine hint.
  if (!repair) {
    OnCarSelected(car);
    return;
  }
  // Both outcomes of the repair screen lead to the same step. OnCarSelected reads EngineBlown
  // again, so it shows the right hint whether or not the car was repaired.
  Callback<> choose{{this, [this, car] { OnCarSelected(car); }}};
  repair->Init(choose, choose, car->Id());
}

void CrewRacerScreen::OnCarSelected(const Ptr<PlayerCar>& car) {
  if (!car) return;
  selectedCar_ = car;
  // Both tiles get the car, not just the chosen one, because each works out its own bonus from it.
  for (CrewRacerTile* tile : {raceOneTile.get(), raceTwoTile.get()})
    if (tile) tile->SetSelectedCar(car);
  if (car->EngineBlown()) {
    SetText(wrongCarText, Localize("labelCrewRacerOneCarHintBr"));
    ShowObject(additionalBtnsContainer, false);
  } else {
    // A sound chosen car is not enough: a second sound one must remain. Three cars with one blown
    // leave two, so the buttons show; two cars with one blown leave one, so the hint shows
    // instead.
    const auto sound = std::count_if(cars_.begin(), cars_.end(),
                                     [](const Ptr<PlayerCar>& c) { return !c->EngineBlown(); });
    const bool enough = sound > 1;
    ShowObject(additionalBtnsContainer, enough);
    SetText(wrongCarText, enough ? std::string() : Localize("labelCrewRacerOneCarHint"));
  }
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->CrossSessionData)
    profile->CrossSessionData->SetCrewRacerLastSelectedCarId(car->Id());
  ShowCar(car);
  // The row closes after a choice from it. On the first choice in OnStart this also brings up the
  // low menu.
  OnCloseCarsList();
}

// If the sprite cannot be loaded, the picture keeps what it showed before.
void CrewRacerScreen::ShowSprite(UiPicture* picture, const std::string& name) {
  if (!picture || !uiAssetManager) return;
  if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(name, "Main"))
    sprite->ApplyTo(picture);
}

// The car must not be null, which OnCarSelected has tested.
void CrewRacerScreen::ShowCar(const Ptr<PlayerCar>& shown) {
  const PlayerCar& car = *shown;
  Ptr<Cars::Car> stock = car.StockCar();
  SetText(carModelText, car.ModelName());
  // A catalogue car without a brand name of its own is named after its brand's number.
  SetText(carBrandText, stock ? CarInfoView::BrandText(*stock) : std::string());
  if (carThumbnail) {
    if (auto assets = DependencyInjector::Resolve<CarAssetManager>())
      CarAssetManager::ShowThumbnail(carThumbnail.get(), assets->GetCarThumbnail(shown));
  }
  SetText(carRankText, std::to_string(car.CarRank()));
  Ptr<wire::LeagueLevelRating> rating;
  if (const Ptr<::Profile>& profile = settings->Profile()) rating = profile->GetRating(car.Id());
  SetText(carRatingText, std::to_string(rating ? rating->Rating() : 0));
  // The label above has already shown 0 for a car without a rating; the initial rating is taken
  // only so that there is an icon to draw.
  if (!rating) rating = wire::LeagueLevelRating::Initial();
  ShowSprite(carClassIcon.get(), CarClassLevelExtensions::GetIconName(car.Tier(), car.Class()));
  ShowSprite(carRatingIcon.get(), rating->IconName());
}

// The control the keys were on goes away with the part of the screen it sat in: the keys carry
// on from `next` (the pad's own choice is made by UpdateGamepadSelected).
void CrewRacerScreen::KeepKeysOn(UiSelectable* next, bool keysWereOn) {
  if (!next || !keysWereOn) return;
  if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
    input->SetSelected(next->GameObject());
}

bool CrewRacerScreen::KeysInUse() const {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  return input && input->Selected();
}

void CrewRacerScreen::OnChangeCar() {
  // Read before the list is shown and the low menu hidden, since the button that had the keys may
  // vanish with the menu.
  const bool keys = KeysInUse();
  ShowObject(carsList, true);
  MakeCarTiles();
  ShowBrokenCarMarks();
  UiButton* focus = nullptr;
  CarTileList* list = snapList.get();
  if (list && selectedCar_) {
    // The press below is made by code. The flag lets CheckSelectedCar accept the car without a
    // question and must be cleared after the loop, or later presses by the player would skip the
    // repair offer.
    selectedFromCode_ = true;
    const auto& tiles = list->Tiles();
    for (size_t i = 0; i < tiles.size() && i < cars_.size(); ++i) {
      if (cars_[i]->Id() != selectedCar_->Id()) continue;
      if (CarTileBase* tile = tiles[i].get()) {
        if (SnapList* snap = list->snapList.get())
          snap->SnapCenter(tile->Rect(), SnapList::SelectType::SnapImmediate);
        list->OnTilePressed(tile);
        focus = tile->SelectButton();
      }
      break;
    }
    selectedFromCode_ = false;
  }
  // Shown a second time on purpose: the press above can run through OnTileChosen to OnCarSelected,
  // which closes the list again.
  ShowObject(carsList, true);
  ShowObject(lowMenu, false);
  // The keys go on from the chosen car's tile.
  if (!focus && list && !list->Tiles().empty() && list->Tiles().front())
    focus = list->Tiles().front()->SelectButton();
  if (focus) UpdateGamepadSelected(focus);
  KeepKeysOn(focus, keys);
}

void CrewRacerScreen::OnCloseCarsList() {
  // Both values must be taken before the list is hidden, as afterwards the list would always count
  // as closed.
  const bool wasShown = IsCarsListShown();
  const bool keys = KeysInUse();
  ShowObject(carsList, false);
  ShowObject(lowMenu, true);
  // The focus moves only if the list was really open. OnCarSelected also comes here with the list
  // closed, and then the focus should stay where it is.
  if (wasShown)
    if (SceneObject* b = changeCarBtn.get(); b && b->ActiveInHierarchy())
      if (auto* button = b->GetComponent<UiButton>()) {
        UpdateGamepadSelected(button);
        KeepKeysOn(button, keys);
      }
}

void CrewRacerScreen::OnBackPressed() {
  // With the row open, back closes just the row; a second back leaves the screen in the usual way.
  if (IsCarsListShown()) {
    OnCloseCarsList();
    return;
  }
  ScreenController::OnBackPressed();
}

void CrewRacerScreen::OnStartRace() {
  CrewRacerTile* tile = SelectedTile();
  if (!tile || !selectedCar_ || !crewManager) return;
  // Taken now: the send button may be hidden, and the keys' choice with it, before the answer.
  const bool keys = KeysInUse();
  crewManager->StartRacerRace(tile->WorkType(), selectedCar_->Id(),
                              {{this, [this, keys] { OnStartRaceSuccess(keys); }}});
}

void CrewRacerScreen::OnStartRaceSuccess(bool keys) {
  if (CrewRacerTile* tile = SelectedTile()) tile->UpdateState();
  const Ptr<::Profile>& profile = settings->Profile();
  // The car just sent is away, so if it was also the player's current car another one has to
  // become current.
  if (profile && profile->PlayerCars && selectedCar_) {
    Ptr<PlayerCar> current = profile->PlayerCars->CurrentCar();
    if (current && current->Id() == selectedCar_->Id()) profile->PlayerCars->SelectNextCar();
  }
  // Comes after the switch above, so that the reload finds the new current car.
  if (gameEventManager) gameEventManager->ForceReloadEventsForCurrentCar({});
  ShowObject(changeCarBtn, false);
  StartRoutine(FocusOnceSent(keys));
}

// The send button goes once the tiles have the running work: the keys then go on from the
// chosen work's tile. Without this they would be left on nothing, and the next arrow would start
// again from the top bar. Not from the finish button that takes the send's place: below the
// confirmation's threshold it pays at once, so a Return pressed twice would spend unasked.
Routine CrewRacerScreen::FocusOnceSent(bool keysWereOn) {
  // The tile changes its buttons a frame after UpdateState, so the send button is still visible at
  // first. The wait ends when it goes, or after 60 frames at the latest, so a button that stays
  // cannot hold the routine for ever.
  for (int frame = 0; frame < 60; ++frame) {
    SceneObject* send = startButton.get();
    if (!send || !send->ActiveInHierarchy()) break;
    co_await NextFrame{};
  }
  CrewRacerTile* tile = SelectedTile();
  UiToggle* work = tile ? tile->tileBtn.get() : nullptr;
  // If the tile's toggle cannot take the focus, the general search for a usable control decides.
  if (!work || !work->Interactable() || !work->GameObject()->ActiveInHierarchy()) {
    FocusFirstButton(keysWereOn);
    co_return;
  }
  UpdateGamepadSelected(work);
  SelectedItem = work->GameObject();
  KeepKeysOn(work, keysWereOn);
}

void CrewRacerScreen::OnForceRace() {
  CrewRacerTile* tile = SelectedTile();
  const Ptr<::Profile>& profile = settings->Profile();
  if (!tile || !profile || !crewManager) return;
  const int32_t price = tile->ForceFinishPremiumAmount();
  // A finish priced below zero is not for sale: nothing is sent, nothing is charged.
  if (price < 0) return;
  // A price of 0 passes for a player without funds. With a price of 30 and 12 in funds, the popup
  // is opened for the missing 18.
  if (profile->PremiumFunds() >= price) {
    crewManager->ForceRacerRace();
    return;
  }
  OpenNotEnoughPopup(true, price - profile->PremiumFunds());
}

void CrewRacerScreen::AccelerateCooldownByVideoAd() {
  if (!videoOffersManager) return;
  VideoOfferDetails offer;
  offer.playerCarId = -1;
  offer.stockCarId = -1;
  offer.rentCarId = -1;
  videoOffersManager->Activate(wire::VideoOfferType::SPEED_UP_RACER,
                               {{this,
                                 [this](const Ptr<wire::VideoOfferOrderConfirmResponse>&) {
                                   // The tile is looked up when the confirmation arrives, since
                                   // the player may have changed the selection in the meantime.
                                   if (CrewRacerTile* tile = SelectedTile()) tile->UpdateState();
                                 }}},
                               offer);
}
