/*
 * Fills the tiles of the car select list and carries out the press on a tile's action button.
 * CarSelectTile::Init branches on whether its content holds an owned car; both branches end in
 * SetAction, which stores the action that OnActionPressed later dispatches on. For an owned car,
 * the CarTile on the same object draws the picture, names and marks. Both classes reach the
 * profile through Settings. A tile can get new content at any time, so the callbacks that wait for
 * an answer capture the content and the services, not the tile.
 */
#include "cars/garage/car_select_tile.h"

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "cars/garage/car_select_list_manager.h"
#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "engine/input/input.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "ui/canvas/canvas_group.h"
#include "ui/scene_extensions.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/Car.h"
#include "wire/LeagueLevelRating.h"

REFLECT(CarTile, Component, OPTIONAL(brand), FIELD(carThumbnail), OPTIONAL(leagueRatingImg),
        FIELD(newMarkRoot), FIELD(exclamationMark), OPTIONAL(newBlueprintIcon),
        FIELD(occupiedByCrewRacerRoot), FIELD(engineBlowRoot), FIELD(classImage), FIELD(cprTxt),
        OPTIONAL(leagueRatingTxt), FIELD(brandName), FIELD(carName));
REFLECT(CarSelectTile, Component, FIELD(actionButton), FIELD(actionText),
        FIELD(customizationBlockedText), FIELD(brandName), FIELD(modelName), FIELD(currentCarMark),
        FIELD(notApplicableMark), FIELD(classImage), OPTIONAL(carShopMark), FIELD(collectionFade),
        FIELD(carImage), FIELD(disableForMissingTile), FIELD(notAllowedColor),
        FIELD(missingTileColor), FIELD(availableCarColor), FIELD(upgradeOrRepairOrReturnCarColor),
        FIELD(notAvailableCarColor), FIELD(missingTileAlpha), METHOD(OnSelectCurrentCar),
        METHOD(OnRepairEngine), METHOD(OnRacer), METHOD(OnUpgradeCar), METHOD(OnActionPressed));

namespace {

// Both overloads accept a missing part, so the code below can run on templates that leave marks or
// texts out.
void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
void Show(const Ref<UiText>& t, bool on) {
  if (t) t->GameObject()->SetActive(on);
}
void Write(const Ref<UiText>& t, const std::string& text) {
  if (t) t->SetText(text);
}

// Null when there are no settings or they hold no profile; callers test the result before use.
Ptr<Profile> ActiveProfile(Settings* settings) {
  return settings ? settings->Profile() : nullptr;
}

// Does nothing when the profile, its car list or the car is missing, and gives no sign of it.
void MakeCurrent(Settings* settings, const Ptr<PlayerCar>& car) {
  Ptr<Profile> profile = ActiveProfile(settings);
  if (profile && profile->PlayerCars && car) profile->PlayerCars->SetCurrentCar(car);
}

}  // namespace

// --- CarTile ---

UiRect* CarTile::Rect() const {
  return GameObject() ? GameObject()->GetComponent<UiRect>() : nullptr;
}

// Searched for on each call, not cached. Null when the tile has no toggle, in which case
// CarSelectTile::Update does nothing.
UiToggle* CarTile::Toggle() const {
  return GameObject() ? GameObject()->GetComponentInChildren<UiToggle>(true) : nullptr;
}

// A null car is stored but leaves the visuals as they were, like InitEmpty; the caller hides the
// marks with DisableStatusMarks.
void CarTile::Init(const Ptr<::PlayerCar>& playerCar) {
  playerCar_ = playerCar;
  if (!playerCar) return;
  RefreshLogo();
  Ptr<Cars::Car> stock = playerCar->StockCar();
  const std::string brandText = stock ? CarInfoView::BrandText(*stock) : std::string();
  if (UiPicture* logo = brand.get(); logo && carAssetManager)
    logo->SetPicture(carAssetManager->GetBrandLogo(brandText));
  UpdateNewMark();
  const bool racer = crewManager && crewManager->CrewRacerActiveCarId() == playerCar->Id();
  Show(occupiedByCrewRacerRoot.get(), racer);
  Show(engineBlowRoot.get(), playerCar->EngineBlown());
  if (cprTxt) UIExtensions::FormatCpr(*cprTxt, playerCar->CarRank());
  // The rating is looked up only where the template has a picture for it, so a template with the
  // rating text alone gets no rating.
  if (leagueRatingImg) {
    Ptr<Profile> profile = ActiveProfile(settings.get());
    Ptr<wire::LeagueLevelRating> rating = profile ? profile->GetRating(playerCar->Id()) : nullptr;
    if (rating) {
      Write(leagueRatingTxt, std::to_string(rating->Rating()));
      leagueRatingImg->SetPicture("sprites/Main/" + rating->IconName());
    }
  }
  if (SceneObject* badge = classImage.get())
    ClassBadges::Show(*badge, playerCar->Class(), playerCar->Tier());
  Write(brandName, brandText);
  RefreshName();
}

void CarTile::InitEmpty() {
  playerCar_ = nullptr;
}

// Redraws the car's thumbnail. The brand's logo is set in Init and is not touched here.
void CarTile::RefreshLogo() {
  if (!playerCar_ || !carAssetManager) return;
  CarAssetManager::ShowThumbnail(carThumbnail.get(), carAssetManager->GetCarThumbnail(playerCar_));
}

void CarTile::RefreshName() {
  if (playerCar_) Write(carName, playerCar_->VisualName());
}

// The first case that fits decides. New blueprints win, even on a car chosen before, and swap the
// exclamation mark for the blueprint icon. Next, a car among the selected ids hides the whole
// mark. What remains gets the exclamation mark. Without a profile or its cross session data no car
// counts as chosen before.
void CarTile::UpdateNewMark() {
  SceneObject* root = newMarkRoot.get();
  if (!root) return;
  if (!playerCar_) {
    root->SetActive(false);
    return;
  }
  Ptr<Profile> profile = ActiveProfile(settings.get());
  // A template without the blueprint icon skips this case, so there only the selected ids decide.
  if (newBlueprintIcon && profile && profile->NewUpgrades &&
      profile->NewUpgrades->HasNewBlueprintsForCar(playerCar_->CarId())) {
    Show(newBlueprintIcon.get(), true);
    Show(exclamationMark.get(), false);
    root->SetActive(true);
    return;
  }
  bool chosenBefore = false;
  if (profile && profile->CrossSessionData) {
    // With selected ids 4 and 9, car 9 matches at the second id and the "or" keeps the result
    // true, so its mark goes; car 7 matches none and shows as new.
    for (int64_t id : profile->CrossSessionData->SelectedPlayerCarIds())
      chosenBefore = chosenBefore || id == playerCar_->Id();
  }
  if (chosenBefore) {
    root->SetActive(false);
    return;
  }
  Show(exclamationMark.get(), true);
  Show(newBlueprintIcon.get(), false);
  root->SetActive(true);
}

void CarTile::UpdateEngineSign() {
  if (playerCar_) Show(engineBlowRoot.get(), playerCar_->EngineBlown());
}

void CarTile::DisableStatusMarks() {
  Show(newMarkRoot.get(), false);
  Show(occupiedByCrewRacerRoot.get(), false);
  Show(engineBlowRoot.get(), false);
}

// The engine's state may have changed while the tile was hidden. The other marks wait for Init or
// UpdateNewMark.
void CarTile::OnEnable() {
  UpdateEngineSign();
}

// --- CarSelectTile ---

::CarTile* CarSelectTile::CarTile() {
  // Looked up once, and a miss is remembered too: the flag tells "not looked yet" from "has no car
  // tile". Until the game object exists the question stays open.
  if (!carTileLooked_ && GameObject()) {
    carTile_ = GameObject()->GetComponent<::CarTile>();
    carTileLooked_ = true;
  }
  return carTile_.get();
}

SceneObject* CarSelectTile::ActionButton() const {
  return actionButton ? actionButton->GameObject() : nullptr;
}

// Compares ids, so two PlayerCar objects for the same car count as one. A missing car's tile is
// never the current one.
bool CarSelectTile::IsCurrentPlayerCar() const {
  if (!content_ || !content_->PlayerCar) return false;
  Ptr<Profile> profile = ActiveProfile(settings.get());
  Ptr<::PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return current && current->Id() == content_->PlayerCar->Id();
}

// The new mark is redone along with it, so both follow when the current car changes.
void CarSelectTile::UpdateCurrentCarMark() {
  Show(currentCarMark.get(), IsCurrentPlayerCar());
  if (::CarTile* tile = CarTile()) tile->UpdateNewMark();
}

void CarSelectTile::RefreshCarName() {
  if (::CarTile* tile = CarTile()) tile->RefreshName();
}

// Null content is stored and the tile otherwise stays as it was; the handlers that need a car test
// for it.
void CarSelectTile::Init(const Ptr<TileContent>& content) {
  content_ = content;
  if (!content) return;
  if (content->PlayerCar) {
    InitPlayerCar();
  } else {
    InitMissingCar();
  }
  // Keys and the pad confirm the chosen tile; a touch screen without a pad taps its button.
  const bool touchOnly =
      systemTools && systemTools->IsTouchscreenPresent() && !systemTools->IsGamepadPresent();
  // Only set, never cleared: once an Init has found keys or a pad in use, the tile keeps listening
  // for the confirm. Without systemTools the keys count as usable.
  if (!touchOnly) confirmAttached_ = true;
  // Seeded from the toggle, so that a tile that is already on takes a confirm in its first Update
  // instead of losing it as the one that switched it on.
  if (::CarTile* tile = CarTile(); tile && tile->Toggle()) wasOn_ = tile->Toggle()->IsOn();
}

void CarSelectTile::InitPlayerCar() {
  const Ptr<::PlayerCar>& car = content_->PlayerCar;
  Show(classImage.get(), true);
  Show(carShopMark.get(), false);
  if (::CarTile* tile = CarTile()) tile->Init(car);
  // Has to follow the car tile's Init and come before the suitability check, which hides the
  // current mark again for a car that is not allowed.
  UpdateCurrentCarMark();
  // PART_SUITABLE counts as allowed: the car is drawn in full and can be chosen, with its own text
  // and look on the button.
  const bool allowed = content_->PlayerCarSuitability == CAR_SUITABILITY::SUITABLE ||
                       content_->PlayerCarSuitability == CAR_SUITABILITY::PART_SUITABLE;
  if (UiPicture* picture = carImage.get())
    picture->SetColor(allowed ? UiColor{0xFFFFFFFF} : notAllowedColor);
  if (CanvasGroup* fade = collectionFade.get()) fade->SetAlpha(allowed ? 1.0f : missingTileAlpha);
  Show(notApplicableMark.get(), !allowed);
  // Init and UpdateCurrentCarMark have just set these marks, so they can only be hidden after
  // both.
  if (!allowed) {
    Show(currentCarMark.get(), false);
    if (::CarTile* tile = CarTile()) tile->DisableStatusMarks();
  }
  Show(customizationBlockedText, false);
  Show(actionText, true);
  if (UiButton* button = actionButton.get()) button->SetInteractable(true);

  Ptr<Profile> profile = ActiveProfile(settings.get());
  Ptr<Cars::Car> stock = car->StockCar();
  // The first case that fits wins, so the order is the priority. A car that is not allowed offers
  // nothing even with a blown engine, and a blown car that is also out with the racer offers the
  // repair, not the return.
  if (!allowed) {
    SetAction(Action::None, "labelCarNotAvailable", notAvailableCarColor);
  } else if (car->EngineBlown()) {
    SetAction(Action::Repair, "labelEngineRepair", upgradeOrRepairOrReturnCarColor);
  } else if (crewManager && crewManager->CrewRacerActiveCarId() == car->Id()) {
    SetAction(Action::Racer, "labelReturnCar", upgradeOrRepairOrReturnCarColor);
  } else if (content_->PlayerCarSuitability == CAR_SUITABILITY::PART_SUITABLE) {
    // Stands before the upgrade case, so a partly suitable car can still be chosen when it is
    // already the current one.
    SetAction(Action::Choose, "labelFilterUpgrade", upgradeOrRepairOrReturnCarColor);
  } else if (IsCurrentPlayerCar() && !SceneExtensions::CurrentSceneIs(SceneName::Garage) &&
             profile && profile->Locks().IsUnlocked(wire::UnlockableContent::UPGRADE)) {
    // The current car leads on to its upgrades instead of being chosen again. In the garage scene,
    // or while UPGRADE is locked, the cases below decide.
    SetAction(Action::Upgrade, "buttonLabelUpgrade", upgradeOrRepairOrReturnCarColor);
  } else if (stock && stock->Thrift()->CustomizationDisabled() &&
             SceneExtensions::CurrentSceneIs(SceneName::Customization)) {
    // The blocked text speaks in place of the action text, so SetAction gets no key. The picture
    // keeps its full colour, as the car did pass the suitability check.
    Show(customizationBlockedText, true);
    Show(actionText, false);
    Show(notApplicableMark.get(), true);
    SetAction(Action::None, {}, notAvailableCarColor);
  } else {
    SetAction(Action::Choose, "labelCrewMechanicStatusBarSelectCar", availableCarColor);
  }
  // Brings back what InitMissingCar hid, in case this tile showed a missing car before.
  for (const Ref<SceneObject>& o : disableForMissing_) Show(o.get(), true);
}

void CarSelectTile::InitMissingCar() {
  const Ptr<Cars::Car>& car = content_->StockCar;
  if (::CarTile* tile = CarTile()) {
    // Drops the former car first: otherwise OnEnable or RefreshName could bring its engine mark or
    // name back onto this tile.
    tile->InitEmpty();
    tile->DisableStatusMarks();
  }
  Show(carShopMark.get(), false);
  Show(currentCarMark.get(), false);
  Show(notApplicableMark.get(), false);
  if (UiPicture* picture = carImage.get(); picture && carAssetManager) {
    CarAssetManager::ShowThumbnail(picture, carAssetManager->GetCarThumbnail(car));
    picture->SetColor(missingTileColor);
  }
  if (CanvasGroup* fade = collectionFade.get()) fade->SetAlpha(missingTileAlpha);
  Write(brandName, car ? CarInfoView::BrandText(*car) : std::string());
  Write(modelName, car ? car->ShortModelName() : std::string());
  if (SceneObject* badge = classImage.get(); badge && car) {
    ClassBadges::Show(*badge, car->Class(), car->Tier());
    badge->SetActive(true);
  }
  Show(customizationBlockedText, false);
  Show(actionText, true);
  // Action::None is what switches the button off; the look stays that of an available car.
  SetAction(Action::None, "labelCarNotFound", availableCarColor);
  for (const Ref<SceneObject>& o : disableForMissing_) Show(o.get(), false);
}

// Sets the action, text, interactivity and look together, so the button does what it says. An
// empty key leaves the text alone, any action but None makes the button pressable, and `look`
// names a theme style, not a colour.
void CarSelectTile::SetAction(Action action, const std::string& textKey, const std::string& look) {
  action_ = action;
  if (!textKey.empty()) Write(actionText, Localize(textKey));
  UiButton* button = actionButton.get();
  if (!button) return;
  button->SetInteractable(action != Action::None);
  if (auto* styled = button->GameObject()->GetComponent<UiStyled>()) styled->SetStyle(look);
}

// The paths are resolved once and one that is not found is skipped. Until this has run the list is
// empty and Init has nothing there to show or hide.
void CarSelectTile::Awake() {
  for (const std::string& path : disableForMissingTile) {
    if (SceneObject* o = GameObject()->Find(path)) disableForMissing_.emplace_back(o);
  }
}

// Goes by what the last SetAction stored, not by the car's present state, so a tile needs a new
// Init before it offers something else after a repair.
void CarSelectTile::OnActionPressed() {
  switch (action_) {
    case Action::Choose:
      return OnSelectCurrentCar();
    case Action::Repair:
      return OnRepairEngine();
    case Action::Racer:
      return OnRacer();
    case Action::Upgrade:
      return OnUpgradeCar();
    case Action::None:
      return;
  }
}

void CarSelectTile::Update() {
  // A second confirm on the chosen tile (Return, keypad Enter or the pad's A) presses its
  // action, as a tap on the button would.
  ::CarTile* tile = CarTile();
  UiToggle* toggle = tile ? tile->Toggle() : nullptr;
  if (!toggle) return;
  const bool on = toggle->IsOn();
  // The style is touched only when the toggle has changed, not on each frame.
  if (on != lookOn_ && collectionFade) {
    if (auto* styled = collectionFade->GameObject()->GetComponent<UiStyled>())
      styled->SetState(on ? "checked" : "");
    lookOn_ = on;
  }
  // wasOn_ holds the last frame's state, so the confirm that switches a tile on does not press it
  // too. If a release in frame 10 switches it on, `on` is true but wasOn_ false and nothing is
  // pressed; a release in frame 40 finds both true and presses.
  if (confirmAttached_ && on && wasOn_ && toggle->IsSelected()) {
    Input* in = Input::Current();
    const bool released = (in && (in->GetKeyUp(Key::Return) || in->GetKeyUp(Key::KeypadEnter))) ||
                          GamepadInput::GetUp(GamepadInput::Button::A);
    // Holds the keys to the same rule as a tap: with Action::None the button is off and the
    // confirm is ignored.
    if (released && actionButton && actionButton->Interactable())
      SelectableExtensions::SimulatePress(actionButton.get());
  }
  // Has to come last, as the confirm test above needs the previous frame's value.
  wasOn_ = on;
}

// The car is made current before the callbacks run, so they already find it in the profile.
void CarSelectTile::OnSelectCurrentCar() {
  if (!content_ || !content_->PlayerCar) return;
  MakeCurrent(settings.get(), content_->PlayerCar);
  UpdateCurrentCarMark();
  // One or the other, not both: a content with its own callback keeps the choice from the tile's
  // general event.
  if (content_->OnSelected) {
    content_->OnSelected.Fire();
  } else {
    OnCurrentCarSelected.Fire();
  }
}

void CarSelectTile::OnRepairEngine() {
  if (!content_ || !content_->PlayerCar || !uiManager) return;
  // A pooled tile may show another car by the time the answer comes: the pressed car counts.
  // The tile itself may have gone with its screen under the choice, so the answer is held by
  // what it needs, not by the tile.
  // A repaired car's tiles then offer what a sound car's do, not the repair again.
  Ref<ScreenController> pressedOn = uiManager->ActiveScreen();
  Ptr<TileContent> content = content_;
  Ptr<Settings> store = settings.get();
  // Kept as a Ref and fetched again when the answer comes, since the list may be gone by then.
  Ref<CarSelectListManager> list = GameObject()->GetComponentInParent<CarSelectListManager>();
  RepairChoiceScreen::Open(*uiManager,
                           {{Keep{content},
                             [content, store, list] {
                               // Tested anew at the answer: only a car whose engine is now sound
                               // becomes current and has its tiles refreshed, while OnSelected
                               // fires in either case.
                               if (!content->PlayerCar->EngineBlown()) {
                                 MakeCurrent(store.get(), content->PlayerCar);
                                 if (CarSelectListManager* tiles = list.get())
                                   tiles->RefreshCar(content->PlayerCar);
                               }
                               if (content->OnSelected) content->OnSelected.Fire();
                             }}},
                           {{Keep{content},
                             [pressedOn] {
                               // Closes the screen the button was pressed on, whichever screen is
                               // active by now.
                               if (ScreenController* screen = pressedOn.get())
                                 screen->CloseScreen();
                             }}},
                           content->PlayerCar->Id());
}

void CarSelectTile::OnRacer() {
  if (!content_ || !content_->PlayerCar || !crewManager || !uiManager) return;
  // Taken before the request, as another screen may be active when the answer comes.
  Ref<ScreenController> pressedOn = uiManager->ActiveScreen();
  Ptr<PlayerCar> car = content_->PlayerCar;
  // The racer's answer may come after this tile went (the list closed, or opened anew): the car
  // he gave back is still made current, so the answer is held by the services it needs.
  Ptr<CrewManager> crew = crewManager.get();
  Ptr<Settings> store = settings.get();
  crew->FinishRacer({{Keep{crew}, [crew, store, car, pressedOn] {
                        // If the racer still holds the car (his active id is 7 and so is this
                        // car's), it is not made current. The screen closes either way.
                        if (crew->CrewRacerActiveCarId() != car->Id())
                          MakeCurrent(store.get(), car);
                        if (ScreenController* screen = pressedOn.get()) screen->CloseScreen();
                      }}});
}

void CarSelectTile::OnUpgradeCar() {
  if (!uiManager) return;
  // The garage opens on the upgrade categories as its first screen.
  UpgradeCategoriesScreen::LoadInGarage();
}
