/*
 * Runs the full-screen preview of a car: engine start, pedal, and in the dealer also paint buttons
 * and the test drive. OnStart takes the car from the garage environment once, and everything later
 * works on those references. The engine part moves through flags: StartEngine sets startPlayed_,
 * Update waits out the starter sound and a pause, and OnEngineStarted sets pedalRevealed_, without
 * which the pedal handlers do nothing. A chosen paint is kept in customizationData_, from where it
 * reaches the car, the per-car memory and the race of the test drive.
 */
#include "cars/garage/car_preview_controller.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "car_scene/audio/car_sound.h"
#include "car_scene/audio/music_controller.h"
#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/looks/car_vfx.h"
#include "career/career_race_loader.h"
#include "cars/car_asset_manager.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_preview_screen.h"
#include "cars/garage/engine_sound_prompt.h"
#include "core/audio/audio_tools.h"
#include "core/settings/options.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "customization/car_paint_material_library.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_shop_test_drive.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/canvas/canvas_group.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/tooltips.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Customization.h"
#include "wire/Customizations.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/RaceTrack.h"
#include "wire/TuningAtelier.h"

REFLECT(CarPreviewController, ToolkitScreenController, FIELD(onShownSound), FIELD(onHideSound),
        FIELD(buttonAccel), FIELD(buttonStart), OPTIONAL(buttonAccelSprite),
        OPTIONAL(buttonStartLockSpriteGO), OPTIONAL(testDriveFree), OPTIONAL(testDriveForGP),
        OPTIONAL(testDrivePriceLabel), OPTIONAL(colorButtonPrefab), OPTIONAL(tuningAtelierGO),
        OPTIONAL(tuningAtelierMsg), OPTIONAL(tuningAtelierLogo), METHOD(OnStartEnginePressed),
        METHOD(OnAccelPress), METHOD(OnAccelRelease), METHOD(OnPedalClicked),
        METHOD(OnTestDrivePressed), METHOD(OnBackPressed));

namespace {

// A keyed press of the pedal (no pointer held on it) revs for this long, s.
constexpr float KeyedPedalSeconds = 0.4f;

void PlayNamed(const std::string& name) {
  if (!name.empty()) AudioTools::PlaySound(Resources::Load<AudioClip>("Sounds/" + name));
}

// Gives "#RRGGBB" and ignores alpha. Clamping to 0..1 keeps each channel at two digits, which the
// buffer relies on: seven characters and the closing zero fill its 8 bytes. For example (0.5, 0,
// 1) gives "#8000FF", as 127.5 rounds to 128.
std::string Hex(const glm::vec4& c) {
  auto byte = [](float v) {
    return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

// Adds a CanvasGroup on first use, so the templates of the buttons need not carry one.
void SetAlpha(SceneObject* object, float alpha) {
  if (!object) return;
  CanvasGroup* group = object->GetComponent<CanvasGroup>();
  if (!group) group = object->AddComponent<CanvasGroup>().get();
  group->SetAlpha(alpha);
}

}  // namespace

void CarPreviewController::OnStart() {
  ToolkitScreenController::OnStart();
  PlayNamed(onShownSound);
  const auto& music = MusicController::All();
  if (!music.empty()) musicController_ = music.front();
  AbstractGarageEnvironment* garage =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  garageEnvironment_ = garage;
  // The paint buttons, the test drive price and the atelier block are all built from these
  // references, so they must be taken before the calls at the end of this method.
  if (garage) {
    garage->EnableFreeCamera(true);
    car_ = garage->CurrentCar();
    playerCar_ = garage->CurrentPlayerCar();
    stockCar_ = garage->CurrentStockCar();
    customBuiltCar_ = garage->CurrentCustomBuiltCar();
  }
  if (UiPicture* pedal = buttonAccelSprite.get()) pedal->SetPicture(PedalUpSprite);
  // Hidden until OnEngineStarted shows it; PedalShown reports this very state.
  if (UiButton* pedal = buttonAccel.get()) pedal->GameObject()->SetActive(false);
  if (UiButton* start = buttonStart.get())
    start->GameObject()->SetActive(!SceneExtensions::CurrentSceneIs(SceneName::Customization));
  const auto& profile = settings ? settings->Profile() : nullptr;
  const Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  const bool inDealer = SceneExtensions::CurrentSceneIs(SceneName::Shop);
  // Outside the dealer a blown engine of the current car cannot be started.
  const bool locked = !inDealer && current && current->EngineBlown();
  if (UiButton* start = buttonStart.get()) start->SetInteractable(!locked);
  if (SceneObject* lock = buttonStartLockSpriteGO.get()) lock->SetActive(locked);
  if (inDealer) {
    MakePaintButtons();
    ShowTestDrive();
  } else {
    for (UiButton* b : {testDriveFree.get(), testDriveForGP.get()})
      if (b) b->GameObject()->SetActive(false);
  }
  ShowAtelier();
}

void CarPreviewController::ShowTestDrive() {
  if (stockCar_ && settings)
    testDrivePrice_ =
        CarShopPreviewScreen::TestDrivePriceFor(*settings, *stockCar_, customBuiltCar_);
  // A fee the server sent below zero is no fee, nor free: the drive is not for sale.
  const bool forSale = PriceChecks::IsPossible(testDrivePrice_.get());
  // Free needs forSale as well, so a price that is not possible falls to the paid button, which is
  // then disabled and labelled as not for sale. A missing price that passes the check counts as
  // free, like a price of zero.
  const bool free = forSale && (!testDrivePrice_ || testDrivePrice_->IsZero());
  if (UiButton* b = testDriveFree.get()) b->GameObject()->SetActive(free);
  if (UiButton* b = testDriveForGP.get()) {
    b->GameObject()->SetActive(!free);
    b->SetInteractable(forSale);
  }
  // The price can be read without a null check here: for sale and without a price would have made
  // free true, and the label is skipped then.
  if (UiText* label = testDrivePriceLabel.get(); label && !free)
    label->SetText(forSale ? Format("{0:0}", testDrivePrice_->PremiumAmount())
                           : PriceLabels::NotForSale());
  if (UiButton* start = buttonStart.get()) start->SetInteractable(true);
  if (SceneObject* lock = buttonStartLockSpriteGO.get()) lock->SetActive(false);
  const auto& profile = settings ? settings->Profile() : nullptr;
  // The hint appears only while the profile has no test drive on record, and it points at
  // whichever of the two buttons is shown.
  if (profile && !profile->TestDriveUsed()) {
    UiButton* shown = free ? testDriveFree.get() : testDriveForGP.get();
    if (UiRect* target = shown ? shown->GameObject()->GetComponent<UiRect>() : nullptr)
      // Above the button: it stands at the screen's right edge, where a tooltip on its top
      // right would run off the screen.
      TooltipSubcontroller::ShowTooltip(target, TooltipSubcontroller::TooltipSide::Top,
                                        Localize("labelTDTtoSTooltip"), -1, {}, -1, 400);
  }
}

void CarPreviewController::ShowAtelier() {
  SceneObject* block = tuningAtelierGO.get();
  if (!block) return;
  // A player's car is traced back to its catalogue entry, since that is what names the atelier.
  const Ptr<Cars::Car> catalogue = playerCar_ ? playerCar_->StockCar() : stockCar_;
  const std::optional<wire::TuningAtelier> atelier =
      catalogue ? catalogue->TuningAtelier() : std::nullopt;
  block->SetActive(atelier.has_value());
  if (!atelier) return;
  if (UiText* msg = tuningAtelierMsg.get())
    msg->SetText(
        LocalizationExtensions::Localize("labelDesignedBy", std::string(wire::EnumName(*atelier))));
  if (UiPicture* logo = tuningAtelierLogo.get(); logo && carAssetManager)
    logo->SetPicture(carAssetManager->GetTuningAtelierLogo(static_cast<int32_t>(*atelier)));
}

void CarPreviewController::MakePaintButtons() {
  paintButtons_.clear();
  selectedButtonIndex_ = -1;
  SceneObject* prefab = colorButtonPrefab.get();
  CarGarage* car = car_.get();
  // A custom build keeps its own look.
  if (!prefab || !car || !stockCar_ || customBuiltCar_ || !car->Geometry) return;
  // The prefab is a live object in the layout, so it is hidden and only its copies, activated one
  // by one below, are seen.
  prefab->SetActive(false);
  // The copies go beside the prefab's parent, one level up. If there is no such level they go
  // under the parent itself.
  SceneObject* row = prefab->Parent() ? prefab->Parent()->Parent() : nullptr;
  if (!row) row = prefab->Parent();
  const Ptr<wire::Customizations>& catalogue = stockCar_->Thrift()->Customizations();
  const auto& variants = catalogue ? catalogue->StockPaintVariants() : nullptr;
  const auto& materials = car->Geometry->StockPaintVariants();
  if (variants) {
    for (wire::CustomizationVariant variant : *variants) {
      // The limit counts the buttons made, not the variants looked at, so a variant skipped below
      // for lack of a material does not use up a place.
      if (static_cast<int>(paintButtons_.size()) >= MAX_PAINT_BUTTONS) break;
      auto paint = materials.find(variant);
      if (paint == materials.end() || !paint->second) continue;
      Ptr<SceneObject> button = Instantiate(*prefab, row);
      // The object's name is the only record of which paint the button stands for. Paint turns it
      // back into the variant and the search for the remembered paint compares it, so renaming the
      // button would break both.
      button->SetName(std::string(wire::EnumName(variant)));
      button->SetActive(true);
      const Material& material = *paint->second;
      std::string fill = Hex(
          CarPaintMaterialLibrary::ShownColor(CarPaintMaterialLibrary::GetOriginalColor(material)));
      // A paint with a static decal map gets a second colour after a comma, for example
      // "#FF0000,#FFFFFF".
      if (material.GetTexture("_StaticDecalMap"))
        fill +=
            "," + Hex(CarPaintMaterialLibrary::ShownColor(material.GetColor("_StaticDecalColor")));
      if (SceneObject* swatch = button->Find("Swatch"))
        if (UiPlate* plate = swatch->GetComponent<UiPlate>()) plate->SetFill(fill);
      if (SceneObject* selection = button->Find("Selection")) selection->SetActive(false);
      // A paint row built here: the press carries which paint it was.
      UIExtensions::ListenClick(
          *button, {this, [this, b = Ref<SceneObject>(button.get())] { Paint(b.get()); }});
      paintButtons_.emplace_back(button.get());
    }
  }
  // The paint remembered for the car, else the first one.
  const auto& remembered = carAssetManager ? carAssetManager->CarToCustomizationData : nullptr;
  customizationData_ = remembered ? remembered->Get(stockCar_->Id()) : nullptr;
  SceneObject* chosen = nullptr;
  // Remembered data without a stock paint, or with one that has no button now, selects nothing,
  // and the car keeps the look it has. The first button is the default only for a car with no data
  // at all.
  if (customizationData_) {
    if (customizationData_->StockPaintVariant) {
      const std::string name(wire::EnumName(*customizationData_->StockPaintVariant));
      for (const Ref<SceneObject>& b : paintButtons_)
        if (b && b->Name() == name) chosen = b.get();
    }
  } else {
    if (!paintButtons_.empty()) chosen = paintButtons_.front().get();
    // The data must exist before Paint runs, because Paint writes the variant into it and returns
    // early without it.
    customizationData_ = New<CarCustomizationData>(New<wire::Customization>(), catalogue);
    if (remembered) remembered->Set(stockCar_->Id(), customizationData_);
  }
  // Goes the same way as a press, so opening the screen also paints the car and stores the choice.
  if (chosen) Paint(chosen);
}

void CarPreviewController::Paint(SceneObject* button) {
  if (!button) return;
  int index = -1;
  for (size_t i = 0; i < paintButtons_.size(); ++i)
    if (paintButtons_[i].get() == button) index = static_cast<int>(i);
  // An object that is not among the present paint buttons changes nothing.
  if (index < 0) return;
  // The old mark goes off before the new one comes on. In the other order, pressing the selected
  // button again would leave it without a mark.
  if (selectedButtonIndex_ >= 0 && selectedButtonIndex_ < static_cast<int>(paintButtons_.size()))
    if (SceneObject* last = paintButtons_[static_cast<size_t>(selectedButtonIndex_)].get())
      if (SceneObject* selection = last->Find("Selection")) selection->SetActive(false);
  if (SceneObject* selection = button->Find("Selection")) selection->SetActive(true);
  selectedButtonIndex_ = index;
  if (!customizationData_) return;
  // The variant is changed only if the name is a known one; otherwise the data keeps its last
  // paint and that is applied again.
  if (wire::CustomizationVariant variant{}; wire::EnumFromName(button->Name(), variant))
    customizationData_->StockPaintVariant = variant;
  if (CarGarage* car = car_.get(); car && car->CustomizationApplier)
    car->CustomizationApplier->ApplyPaintWithDecals(*customizationData_);
  // Stored under the catalogue car's id, the key MakePaintButtons uses to find the paint when the
  // screen is opened again.
  if (carAssetManager && carAssetManager->CarToCustomizationData && stockCar_)
    carAssetManager->CarToCustomizationData->Set(stockCar_->Id(), customizationData_);
}

// Physics is on only between OnShow and OnHide. StartEngine depends on this, as it does not switch
// physics on itself.
void CarPreviewController::OnShow() {
  ToolkitScreenController::OnShow();
  if (CarGarage* car = car_.get()) car->EnablePhysics(true);
}

void CarPreviewController::OnHide() {
  ToolkitScreenController::OnHide();
  if (CarGarage* car = car_.get()) car->EnablePhysics(false);
}

// The engine is stopped and the camera released before the base class handles the way back. The
// popup for missing funds also leaves through here, so it gets the same clean-up.
void CarPreviewController::OnBackPressed() {
  StopSounds();
  PlayNamed(onHideSound);
  if (AbstractGarageEnvironment* garage = garageEnvironment_.get()) garage->EnableFreeCamera(false);
  ToolkitScreenController::OnBackPressed();
}

void CarPreviewController::FixedUpdate() {
  if (carFactory) carFactory->Simulator().Step();
}

bool CarPreviewController::PedalShown() const {
  UiButton* pedal = buttonAccel.get();
  return pedal && pedal->GameObject()->ActiveSelf();
}

// Only hands StartEngine to the sound prompt. startPlayed_ stays false until that callback runs,
// so a prompt left without a start does not use up the button.
void CarPreviewController::OnStartEnginePressed() {
  if (!car_ || startPlayed_) return;
  StartEngineWithSound(uiManager.get(), this, {{this, &CarPreviewController::StartEngine}});
}

void CarPreviewController::StartEngine() {
  if (!car_) return;
  // The screen switched the car's physics on when it was shown.
  StartPreviewEngine(*car_, musicController_.get());
  startPause_ = 0;
  // From here Update takes over, and a further start press is ignored.
  startPlayed_ = true;
  if (UiButton* start = buttonStart.get()) start->SetInteractable(false);
  if (SceneObject* lock = buttonStartLockSpriteGO.get()) lock->SetActive(true);
}

void CarPreviewController::StopSounds() {
  if (car_) StopPreviewEngine(*car_, musicController_.get());
}

void CarPreviewController::Update() {
  CarGarage* car = car_.get();
  if (!car || !startPlayed_) return;
  if (UiButton* pedal = buttonAccel.get(); pedal && pedalRevealed_) {
    // The pointer holds the pedal down; a key press revs for a moment.
    const bool held = pedal->State() == SelectState::pressed;
    // Kept until the click is handled, because by then the button may no longer report itself as
    // pressed.
    if (held) pointerHeld_ = true;
    if (held && accel_ == 0) OnAccelPress();
    // A keyed rev has accel_ at 1 with no pointer held, so the time left must be checked or the
    // rev would end on the next frame.
    if (!held && accel_ == 1 && keyedPedalLeft_ <= 0) OnAccelRelease();
    if (keyedPedalLeft_ > 0) {
      keyedPedalLeft_ -= static_cast<float>(Time::deltaTime());
      // When the keyed time runs out under a held pointer the gas stays on, and letting go of the
      // pointer ends it.
      if (keyedPedalLeft_ <= 0 && !held) OnAccelRelease();
    }
  }
  // accel_ is only the wish; the car gets it here, and only when its own value differs.
  if (std::fabs(car->Accelerate() - static_cast<float>(accel_)) > FLT_MIN)
    car->SetAccelerate(static_cast<float>(accel_));
  CarSound* sound = car->Sound.get();
  // Once the pedal is revealed the start phase is over, so OnEngineStarted is reached once per
  // start. Before that the pause grows only while the starter sound is silent.
  if (pedalRevealed_ || (sound && sound->IsStartSoundPlaying())) return;
  startPause_ += static_cast<float>(Time::deltaTime());
  if (startPause_ < ENGINE_START_DELAY) return;
  OnEngineStarted();
}

void CarPreviewController::OnEngineStarted() {
  // Set first: it opens the pedal handlers and closes the waiting part of Update.
  pedalRevealed_ = true;
  if (CarGarage* car = car_.get()) car->SetStarter(0);
  UiButton* pedal = buttonAccel.get();
  if (pedal) {
    // Made transparent before it is activated, so the pedal does not flash at full strength before
    // the fade begins.
    SetAlpha(pedal->GameObject(), 0);
    pedal->GameObject()->SetActive(true);
    StartRoutine(Fade(pedal->GameObject(), 0, 1, false));
  }
  if (UiButton* start = buttonStart.get()) {
    // The start button is already disabled by StartEngine; the fade also deactivates it at the
    // end, which takes it out of the layout's visible objects.
    StartRoutine(Fade(start->GameObject(), 1, 0, true));
    // The keys move on to the pedal as the start button goes.
    if (pedal) SelectedItem = pedal->GameObject();
  }
}

Routine CarPreviewController::Fade(Ref<SceneObject> target, float from, float to, bool hideAtEnd) {
  for (float t = 0; t < FADE_SECONDS; t += static_cast<float>(Time::deltaTime())) {
    // The object may be destroyed while the routine waits for the next frame, so it is checked
    // again on each pass and once more after the loop.
    if (!target) co_return;
    SetAlpha(target.get(), from + (to - from) * t / FADE_SECONDS);
    co_await NextFrame{};
  }
  if (!target) co_return;
  // The loop ends at or past FADE_SECONDS without drawing the last value. A fade from 1 to 0 shows
  // 0.5 at half time and gets its exact 0 from this line.
  SetAlpha(target.get(), to);
  if (hideAtEnd) target->SetActive(false);
}

void CarPreviewController::OnAccelPress() {
  if (!pedalRevealed_) return;
  accel_ = 1;
  if (UiPicture* sprite = buttonAccelSprite.get()) sprite->SetPicture(PedalDownSprite);
}

void CarPreviewController::OnAccelRelease() {
  if (!pedalRevealed_) return;
  accel_ = 0;
  // Ends a keyed rev too, so that time left over from it cannot hold the gas on afterwards.
  keyedPedalLeft_ = 0;
  if (UiPicture* sprite = buttonAccelSprite.get()) sprite->SetPicture(PedalUpSprite);
}

void CarPreviewController::OnPedalClicked() {
  UiButton* pedal = buttonAccel.get();
  // The click that ends a pointer's hold has revved already.
  const bool byPointer = pointerHeld_ || (pedal && pedal->State() == SelectState::pressed);
  // Cleared with each click, before the early return, so a later key press is not taken for the
  // end of this hold.
  pointerHeld_ = false;
  if (!pedalRevealed_ || !pedal || byPointer) return;
  OnAccelPress();
  // Without this time Update would see gas with no pointer held and release it on the next frame.
  // At 60 frames a second, 0.4 s gives about 24 frames of gas.
  keyedPedalLeft_ = KeyedPedalSeconds;
}

void CarPreviewController::OnTestDrivePressed() {
  if (!stockCar_ || !settings || !PriceChecks::IsPossible(testDrivePrice_.get())) return;
  const Ptr<Profile>& profile = settings->Profile();
  const int32_t premium = testDrivePrice_ ? testDrivePrice_->PremiumAmount() : 0;
  // With a fee of 50 and funds of 30 the popup is opened for the missing 20 and no drive is
  // started. A missing price counts as 0 here.
  if (profile && profile->PremiumFunds() < premium) {
    OpenNotEnoughPopup(true, premium - profile->PremiumFunds(),
                       {{this, [this] { OnBackPressed(); }}});
    return;
  }
  if (testDrivePressed_ || !carPurchaseManager) return;
  // Set before the request goes out, so that a second press cannot send another; the last callback
  // below clears it and allows a new try.
  testDrivePressed_ = true;
  // A drive without a price is passed on as a newly made Price, not as null.
  carPurchaseManager->StartTestDrive(
      stockCar_, customBuiltCar_, testDrivePrice_ ? testDrivePrice_ : New<wire::Price>(),
      {{this, [this](Ptr<wire::CarDetails> details) { OnTestDriveDetails(details); }}},
      {{this, [this] { testDrivePressed_ = false; }}});
}

void CarPreviewController::OnTestDriveDetails(const Ptr<wire::CarDetails>& details) {
  // Stays null when no stock paint is chosen. Otherwise a fresh Customization carries only the
  // paint, so nothing else from customizationData_ goes to the race.
  Ptr<wire::Customization> look;
  if (customizationData_ && customizationData_->StockPaintVariant) {
    look = New<wire::Customization>();
    look->SetStockPaintVariant(*customizationData_->StockPaintVariant);
  }
  CarPurchaseManager::LoadTestDriveRace(*uiManager, *settings, stockCar_, customBuiltCar_, details,
                                        look);
}
