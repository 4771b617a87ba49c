/*
 * Runs the engine preview of the car on the podium and the sharing of its picture. Init resets the
 * widget, takes the car from the garage environment and sets the view; from then on FixedUpdate
 * steps the simulation. A start press leads through the sound prompt to StartEngine, and Update
 * then waits for the starter sound and a pause before it hands control from the start button to
 * the pedal. Sharing is a separate chain of callbacks under an input lock, and both its outcomes
 * end in AfterShare.
 */
#include "cars/garage/car_preview.h"

#include <cfloat>
#include <cmath>

#include "car_scene/audio/car_sound.h"
#include "car_scene/audio/music_controller.h"
#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_vfx.h"
#include "cars/car_asset_manager.h"
#include "cars/garage/engine_sound_prompt.h"
#include "cars/screenshot_root.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "platform/services/share_sheet.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/TuningAtelier.h"

REFLECT(CarPreview, Component, FIELD(buttonAccel), FIELD(buttonStart),
        OPTIONAL(soundTestPlanimator), FIELD(tuningAtelierGO), OPTIONAL(shareButtonGO),
        FIELD(screenshotRootPrefab), FIELD(tuningAtelierMsg), OPTIONAL(tuningAtelierLogo),
        METHOD(OnStartEnginePressed), METHOD(OnPedalClicked), METHOD(OnAccelPress),
        METHOD(OnAccelRelease), METHOD(OnSharePressed));

namespace {
constexpr const char* StartAnimation = "StartEngineAnimation";
// A keyed press of the pedal (no pointer held on it) revs for this long.
constexpr float KeyedPedalSeconds = 0.4f;
float keyedPedalLeft = 0;
}  // namespace

void CarPreview::Awake() {}

void CarPreview::OnPedalClicked() {
  // A click by pointer has already revved while held; a key press revs for a moment.
  if (buttonAccel && buttonAccel->State() != SelectState::pressed && PedalEnabled())
    keyedPedalLeft = KeyedPedalSeconds;
}

// The gate for the press, release and key handlers. ClearState makes the pedal non-interactable
// and Update makes it interactable once the engine has started, so presses made while the engine
// cranks do nothing.
bool CarPreview::PedalEnabled() const {
  UiButton* pedal = buttonAccel.get();
  return pedal && pedal->Interactable() && pedal->GameObject()->ActiveInHierarchy();
}

// The order matters: ClearState must silence and freeze the car held so far before TakeVariables
// replaces it, and SetUpView decides from the newly taken car. SetUpView also has to follow
// ClearState because that shows the start button unconditionally, while SetUpView may hide it
// again.
void CarPreview::Init() {
  ClearState();
  TakeVariables();
  SetUpView();
  inited_ = true;
}

// Forgets the cars but keeps the garage and music references, which TakeVariables looks up just
// once.
void CarPreview::ClearVariable() {
  inited_ = false;
  car_ = nullptr;
  playerCar_ = nullptr;
  stockCar_ = nullptr;
}

// Brings the widget back to the state before a start press. It serves both Init and OnDisable, so
// it must cope with a missing car, garage or button. The references themselves stay, as OnEnable
// needs the garage to switch the free camera on again.
void CarPreview::ClearState() {
  StopSounds();
  if (CarGarage* car = car_.get()) car->EnablePhysics(false);
  if (AbstractGarageEnvironment* garage = garageEnvironment_.get()) garage->EnableFreeCamera(false);
  startPauseTimer_ = 0;
  startPlayed_ = false;
  accel_ = 0;
  keyedPedalLeft = 0;
  if (UiButton* start = buttonStart.get()) {
    start->SetInteractable(true);
    start->GameObject()->SetActive(true);
  }
  if (UiButton* pedal = buttonAccel.get()) pedal->SetInteractable(false);
  if (Planimator* animation = soundTestPlanimator.get()) animation->Sample01(StartAnimation, 0);
  engineStarted_ = false;
}

void CarPreview::TakeVariables() {
  // The garage and the music controller are looked up on the first Init only, even if nothing was
  // found. The cars below are read again on each Init, because the garage may show another one by
  // then.
  if (!looked_) {
    looked_ = true;
    const auto& all = MusicController::All();
    if (!all.empty()) musicController_ = all.front();
    if (environmentManager) garageEnvironment_ = environmentManager->GetAbstractGarageEnvironment();
  }
  AbstractGarageEnvironment* garage = garageEnvironment_.get();
  car_ = garage ? garage->CurrentCar() : nullptr;
  playerCar_ = garage ? garage->CurrentPlayerCar() : nullptr;
  stockCar_ = garage ? garage->CurrentStockCar() : nullptr;
}

void CarPreview::SetUpView() {
  auto settings = DependencyInjector::Resolve<Settings>();
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // The player's own car decides if there is one; the catalogue car is asked only in its absence.
  const bool electric =
      playerCar_ ? playerCar_->IsElectricCar() : (stockCar_ && stockCar_->IsElectricCar());
  if (UiButton* start = buttonStart.get()) {
    start->GameObject()->SetActive(!(current && current->EngineBlown()) && !electric &&
                                   !SceneExtensions::CurrentSceneIs(SceneName::Customization));
  }
  if (AbstractGarageEnvironment* garage = garageEnvironment_.get()) garage->EnableFreeCamera(true);
  if (SceneObject* block = tuningAtelierGO.get()) {
    Ptr<Cars::Car> catalogue = playerCar_ ? playerCar_->StockCar() : stockCar_;
    std::optional<wire::TuningAtelier> atelier =
        catalogue ? catalogue->TuningAtelier() : std::nullopt;
    block->SetActive(atelier.has_value());
    if (atelier) {
      if (UiText* msg = tuningAtelierMsg.get())
        msg->SetText(LocalizationExtensions::Localize("labelDesignedBy",
                                                      std::string(wire::EnumName(*atelier))));
      if (UiPicture* logo = tuningAtelierLogo.get(); logo && carAssetManager)
        logo->SetPicture(carAssetManager->GetTuningAtelierLogo(static_cast<int32_t>(*atelier)));
    }
  }
  ShowShareButton();
}

// Only where there is a share sheet to hand the picture to, and not while a share is under way.
void CarPreview::ShowShareButton() {
  if (SceneObject* share = shareButtonGO.get())
    share->SetActive(!sharing_ && !screenshotRootPrefab.empty() &&
                     platform::Installed<platform::ShareSheet>::Get().Available());
}

void CarPreview::OnEnable() {
  if (AbstractGarageEnvironment* garage = garageEnvironment_.get()) garage->EnableFreeCamera(true);
}

void CarPreview::OnDisable() {
  ClearState();
}

// Steps the simulation at the fixed rate whether or not the engine runs. NotReady stops the steps
// while a car is being placed.
void CarPreview::FixedUpdate() {
  if (inited_ && carFactory) carFactory->Simulator().Step();
}

void CarPreview::Update() {
  CarGarage* car = car_.get();
  if (!inited_ || !car || !startPlayed_) return;
  // Three sources can ask for gas: the press and release events through accel_, a pointer holding
  // the button now, and the rest of a keyed rev. Any one of them is enough.
  int wanted = accel_;
  if (UiButton* pedal = buttonAccel.get(); pedal && PedalEnabled()) {
    if (pedal->State() == SelectState::pressed) wanted = 1;
    if (keyedPedalLeft > 0) {
      keyedPedalLeft -= Time::deltaTime();
      wanted = 1;
    }
  }
  // The car is told only when its value differs from the wanted one, not on each frame.
  if (std::fabs(car->Accelerate() - wanted) > FLT_MIN) car->SetAccelerate(wanted);
  CarSound* sound = car->Sound.get();
  // The pause is counted from the end of the starter sound, not from the press: while the sound
  // plays the timer stands still. With a 2 s sound and ENGINE_START_DELAY of 1 s the pedal opens
  // about 3 s after the start. Once engineStarted_ is set, the part below is not run again.
  if ((sound && sound->IsStartSoundPlaying()) || engineStarted_) return;
  startPauseTimer_ += Time::deltaTime();
  if (startPauseTimer_ < ENGINE_START_DELAY) return;
  car->SetStarter(0);
  engineStarted_ = true;
  UiButton* pedal = buttonAccel.get();
  if (pedal) pedal->SetInteractable(true);
  if (UiButton* start = buttonStart.get()) {
    // The keys that started the engine stay on the start button, its ring in sight, while the
    // engine cranks, and go on to the pedal once it takes a press.
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    // Read before the start button is disabled, so that disabling it cannot affect the answer.
    const bool keyed = input && input->Selected() == start->GameObject();
    start->SetInteractable(false);
    if (keyed && pedal && pedal->GameObject()->ActiveInHierarchy())
      input->SetSelected(pedal->GameObject());
  }
}

void CarPreview::OnAccelPress() {
  if (PedalEnabled()) accel_ = 1;
}

void CarPreview::OnAccelRelease() {
  if (PedalEnabled()) accel_ = 0;
}

// startPlayed_ is set in StartEngine, not here. If the sound prompt ends without calling back, the
// button can be pressed again.
void CarPreview::OnStartEnginePressed() {
  if (!car_ || startPlayed_) return;
  StartEngineWithSound(uiManager.get(), this, {{this, &CarPreview::StartEngine}});
}

// May run some time after the press, once the prompt is answered, so the car is checked again.
void CarPreview::StartEngine() {
  CarGarage* car = car_.get();
  if (!car) return;
  car->EnablePhysics(true);
  StartPreviewEngine(*car, musicController_.get());
  startPauseTimer_ = 0;
  startPlayed_ = true;
  Planimator* animation = soundTestPlanimator.get();
  if (animation && !animation->States.empty()) {
    CarSound* sound = car->Sound.get();
    // The animation's first state is stretched to last as long as the starter sound plus 1, the
    // same figure as ENGINE_START_DELAY: a sound of 2.5 gives 3.5. It must be set before Play.
    animation->States.front().RangeDuration = (sound ? sound->StarterSoundLength() : 0) + 1;
    animation->Play(StartAnimation);
  }
}

void CarPreview::StopSounds() {
  if (car_) StopPreviewEngine(*car_, musicController_.get());
}

void CarPreview::OnSharePressed() {
  if (sharing_) return;
  Ptr<Template> shot =
      screenshotRootPrefab.empty() ? nullptr : Resources::LoadTemplate(screenshotRootPrefab);
  Ptr<SceneObject> made = shot ? shot->Instantiate() : nullptr;
  ScreenshotRoot* root = made ? made->GetComponent<ScreenshotRoot>() : nullptr;
  if (!root) {
    Log::Warning("CarPreview: no share picture template '" + screenshotRootPrefab + "'");
    // The template was made but carries no ScreenshotRoot, so the object is of no use and would
    // stay in the scene.
    if (made) Destroy(made.get());
    return;
  }
  // Set before ShowShareButton, which reads it to hide the button, and before the shot, so that a
  // second press returns at once.
  sharing_ = true;
  ShowShareButton();
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  Ptr<PlayerCar> car = playerCar_;
  if (!car) {
    auto settings = DependencyInjector::Resolve<Settings>();
    const auto& profile = settings ? settings->Profile() : nullptr;
    car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  }
  // Both callbacks hold the lock, so whichever outcome arrives can pass it on to AfterShare for
  // release.
  Callback<> shared{{this, [this, lock] { AfterShare(lock); }}};
  Callback<const std::string&> notShared{
      {this, [this, lock](const std::string& reason) {
         Log::Info("the car's picture was not shared: " + reason);
         if (auto tickers = DependencyInjector::Resolve<TickersManager>())
           tickers->ShowLocalizedMessage(Localize("labelShareUnavailable"));
         AfterShare(lock);
       }}};
  // The picture arrives by callback and goes straight to the share sheet, which reports through
  // one of the two callbacks above.
  root->MakeShotBasedOnEnvironment(car,
                                   {{this, [shared, notShared](const ScreenshotRoot::Png& png) {
                                       ScreenshotRoot::ShareSreenShot(png, shared, notShared);
                                     }}});
}

namespace {

// The lock and the callback are taken by value, so they live in the routine while it waits. The
// lock is released here and not inside the callback, so the release needs nothing from the widget.
Routine ReleaseShareLock(Ptr<InputLock> lock, Callback<> done) {
  co_await Seconds{0.5};
  if (lock) lock->Unlock();
  done.Fire();
}

}  // namespace

void CarPreview::AfterShare(Ptr<InputLock> lock) {
  Callback<> done{{this, [this] {
                     sharing_ = false;
                     ShowShareButton();
                   }}};
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // With no dispatcher, or one that does not take the routine, the lock is released at once
  // without the half second; otherwise input would stay locked and sharing_ would stay true.
  if (!hub || !hub->StartCoroutine(ReleaseShareLock(lock, done))) {
    if (lock) lock->Unlock();
    done.Fire();
  }
}
