/*
 * Runs the garage screen where suspension parameters are edited and shown on the live car. OnAwake
 * builds a shared skeleton, then LoadPanel fills it with the slider panel, whose events drive
 * everything else: an edited value goes through a copy of the car's description into
 * ApplySuspension, and an upgrade request swaps the panel for a popup and back. The flags
 * popupMoving_, installing_ and physicsOn_ hold the state shared between those steps and decide
 * when back presses, input and simulation are allowed. Leaving compares the manager's current
 * tuning with the one from the start and asks before closing if they differ.
 */
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/physics/physics_car.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/vehicle/vehicle.h"
#include "lobby/top_panel.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/gearbox/tuning_screen_skeleton.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension/suspension_tuning_slider.h"
#include "upgrades/tuning/suspension/suspension_tutorial_controller.h"
#include "upgrades/tuning/suspension/suspension_upgrade_popup.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/SuspensionTuning.h"
#include "wire/codec.h"

// contentRoot may stay unset; OnAwake then builds the skeleton under the screen's own object.
REFLECT(SuspensionTuningScreen, ScreenController, OPTIONAL(contentRoot));
template const TypeInfo& ScreenType<SuspensionTuningScreen>();

// Null until LoadPanel has built the panel, and still null afterwards if its template could not be
// loaded.
SuspensionTuningPanel* SuspensionTuningScreen::Panel() const {
  return slidersPanel_.get();
}
// Set from OnUpgradeCategory until the return animation of ShowMainFromUpgrade ends, so a non-null
// popup also means that the upgrade view is the current one.
SuspensionUpgradePopup* SuspensionTuningScreen::UpgradePopup() const {
  return upgradePopup_.get();
}
SuspensionTuningTutorialController* SuspensionTuningScreen::Tutorial() const {
  return tutorialController_.get();
}
TuningScreenSkeleton* SuspensionTuningScreen::Skeleton() const {
  return skeleton_.get();
}

// Looked up anew on every call instead of being kept, so callers must check for null each time.
CarGarage* SuspensionTuningScreen::GarageCar() const {
  AbstractGarageEnvironment* env =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  return env ? env->CurrentCar() : nullptr;
}

// A result of 0 can mean either a steer input of zero or that there is no car with physics to ask.
float SuspensionTuningScreen::Steer() const {
  CarGarage* car = GarageCar();
  return car && car->PhysicsCarComponent ? car->PhysicsCarComponent->Car().SteerInput() : 0;
}

// Sets whatever steer it is given; calls without an argument use the default from the declaration.
// Does nothing while there is no car with a physics component.
void SuspensionTuningScreen::FullLock(float steer) {
  CarGarage* car = GarageCar();
  if (car && car->PhysicsCarComponent) car->PhysicsCarComponent->Car().SetSteer(steer, false);
}

// The manager's tuning is initialised before any view exists, because the panel and ApplyTuning
// work from it later.
void SuspensionTuningScreen::OnAwake() {
  if (suspensionManager) suspensionManager->InitTuning();
  SceneObject* root = contentRoot ? contentRoot.get() : GameObject();
  auto tpl = Resources::LoadTemplate(TuningScreenSkeleton::Path);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(root) : nullptr;
  if (made) made->SetName(made->Name() + "-Suspension");
  skeleton_ = made ? made->GetComponent<TuningScreenSkeleton>() : nullptr;
  if (TuningScreenSkeleton* skeleton = skeleton_.get()) {
    skeleton->OnAwake();
    if (skeleton->Footer) skeleton->Footer->Hide();
  }
  // Read once here; LoadPanel tests this copy, not the manager's flag, when it decides whether to
  // start the tutorial.
  showTutorial_ = suspensionManager && suspensionManager->SuspensionTutorialInProgress;
}

void SuspensionTuningScreen::OnStart() {
  // LoadPanel is handed over as a loading step, so the slider panel is built by the skeleton's
  // start sequence and not directly here.
  if (TuningScreenSkeleton* skeleton = skeleton_.get())
    skeleton->StartScreen({{this, &SuspensionTuningScreen::LoadPanel}});
}

void SuspensionTuningScreen::LoadPanel() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton) return;
  // physicsOn_ records that this screen switched the physics on. FixedUpdate, OnHide, OnShow and
  // OnClose all test it, so without a car at this point none of them touches the physics.
  if (CarGarage* car = GarageCar()) {
    car->EnablePhysics(true);
    physicsOn_ = true;
    FullLock();
  }
  auto tpl = Resources::LoadTemplate(SUSPENSION_TUNING_SLIDERS_PATH);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(skeleton->TuningPanelRoot.get()) : nullptr;
  slidersPanel_ = made ? made->GetComponent<SuspensionTuningPanel>() : nullptr;
  if (SuspensionTuningPanel* panel = slidersPanel_.get()) {
    // The panel is set up before the screen subscribes, so events raised during its setup do not
    // reach the handlers below.
    panel->InitSuspensionTuning();
    panel->OnParameterChanged += {this, &SuspensionTuningScreen::OnParameterChanged};
    panel->OnCurrentTuningSet += {this, &SuspensionTuningScreen::OnTuningSet};
    panel->OnUpgradeCategory += {this, &SuspensionTuningScreen::OnUpgradeCategory};
    panel->OnCategoryChanged += {this, &SuspensionTuningScreen::OnCategoryChanged};
    // The first arrow lands on the chosen category, at the top of the panel.
    if (UiSelectable* category = panel->SelectedCategoryToggle())
      SelectedItem = category->GameObject();
    UpdateGamepadSelected(panel->saveButton.get());
  }
  skeleton->Open();
  // This lock is separate from the screen's own LockInput. The callback's capture keeps it alive
  // until the opening animation ends and releases it there.
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  skeleton->Play("TuningDrift", {{this, [lock] {
                                    if (lock) lock->Unlock();
                                  }}});
  HideFooterButtons();
  // The tutorial starts only if its category has no active level yet; once the upgrade is
  // installed, opening the screen again skips it.
  if (showTutorial_ && suspensionManager &&
      !suspensionManager->GetActiveLevel(suspensionManager->GetTutorialItemType())) {
    StartRoutine(StartTutorial());
  }
}

// Called after each Open of the skeleton, both on loading and on returning from the upgrades.
void SuspensionTuningScreen::HideFooterButtons() {
  // The gearbox's presets and stats have no place here, and the panel has its own test drive.
  TuningFooter* footer = skeleton_ ? skeleton_->Footer.get() : nullptr;
  if (!footer) return;
  for (UiButton* button :
       {footer->PresetsBtn.get(), footer->StatsBtn.get(), footer->TestdriveBtn.get()})
    if (button) button->GameObject()->SetActive(false);
}

void SuspensionTuningScreen::FixedUpdate() {
  // The garage car settles on its new suspension one simulation tick at a time.
  // The skeleton already runs it for a car it brought in.
  if (physicsOn_ && carFactory && GarageCar() && !(skeleton_ && skeleton_->SimulatesTheCar()))
    carFactory->Simulator().Step();
}

// Applies one slider's value to a local copy of the description, then hands the whole copy to the
// car; changing the copy alone has no effect on it.
void SuspensionTuningScreen::OnParameterChanged(wire::SuspensionTuningParameter parameter,
                                                int32_t value) {
  CarGarage* car = GarageCar();
  if (!car || !car->PhysicsCarComponent) return;
  vehicle::VehicleDesc desc = car->PhysicsCarComponent->Car().Desc();
  SuspensionExtensions::ApplyTuningParam(desc, parameter, value);
  car->PhysicsCarComponent->Car().ApplySuspension(desc);
  // A new front lock changes how far the wheels turn, so the steer is set again to make it
  // visible. Other parameters leave the steer alone.
  if (parameter == wire::SuspensionTuningParameter::FRONT_LOCK) FullLock();
}

// Writes the whole current tuning to the car. All parameters are gathered in one description
// first, so a tuning with five entries still causes a single ApplySuspension call.
void SuspensionTuningScreen::ApplyTuning() {
  CarGarage* car = GarageCar();
  if (!car || !car->PhysicsCarComponent || !suspensionManager) return;
  vehicle::VehicleDesc desc = car->PhysicsCarComponent->Car().Desc();
  const wire::SuspensionTuning* tuning = suspensionManager->TuningCurrent.get();
  // Without a tuning or a parameter map the loop is skipped and the car gets its own description
  // back unchanged.
  if (tuning && tuning->Tuning())
    for (const auto& [parameter, value] : *tuning->Tuning())
      SuspensionExtensions::ApplyTuningParam(desc, parameter, value);
  car->PhysicsCarComponent->Car().ApplySuspension(desc);
  FullLock();
}

void SuspensionTuningScreen::OnTuningSet() {
  ApplyTuning();
  if (tutorialController_) tutorialController_->ShowStage9();
}

// Shows stage 1 here; later stages follow from events: 4 on choosing the category, 5 when the
// popup is open, 6 after the install, 8 from the front lock slider and 9 when a tuning is set.
Routine SuspensionTuningScreen::StartTutorial() {
  const auto type = suspensionManager->GetTutorialItemType();
  if (slidersPanel_) slidersPanel_->PrepareForTutorial(type);
  // Input stays locked through the delay and the setup, so nothing can be pressed before stage 1
  // is up. Every path below reaches the unlock at the end.
  LockInput();
  co_await Seconds{TUTORIAL_START_DELAY};
  auto tpl = Resources::LoadTemplate(SUSPENSION_TUNING_TUTORIAL_PATH);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(GameObject()) : nullptr;
  tutorialController_ = made ? made->GetComponent<SuspensionTuningTutorialController>() : nullptr;
  // Fetched after the delay, since the panel may have gone while the routine was waiting.
  SuspensionTuningPanel* panel = slidersPanel_.get();
  if (SuspensionTuningTutorialController* tutorial = tutorialController_.get(); tutorial && panel) {
    // The top panel reads topPanelType from the screen, so it has to be updated after each change
    // of the type.
    topPanelType = TopPanelType::OnlyBackInteractable;
    UpdateTopPanel();
    std::vector<SuspensionTypeView*> views;
    for (const auto& view : panel->categoryViews) views.push_back(view.get());
    // The first slider is the front lock's, the one the tutorial asks the player to move.
    SuspensionTuningSlider* lock = panel->sliders.empty() ? nullptr : panel->sliders[0].get();
    tutorial->Init(views, panel->upgradeButton.get(), panel->saveButton.get(),
                   lock ? lock->Slider() : nullptr);
    tutorial->OnFinishRequested += {this, &SuspensionTuningScreen::OnTutorialFinished};
    tutorial->ShowStage1();
    panel->OnTutorialSliderCompleted = {{this, [this] {
                                           if (tutorialController_)
                                             tutorialController_->ShowStage8();
                                         }}};
  } else if (made) {
    // Reached when the tutorial's component or the panel is missing; the instantiated object would
    // otherwise stay on the screen.
    Destroy(made.get(), 0);
  }
  UnlockInput();
}

void SuspensionTuningScreen::OnCategoryChanged(wire::SuspensionTuningType type) {
  if (tutorialController_ && suspensionManager && type == suspensionManager->GetTutorialItemType())
    tutorialController_->ShowStage4();
}

void SuspensionTuningScreen::OnTutorialFinished() {
  showTutorial_ = false;
  topPanelType = TopPanelType::Normal;
  UpdateTopPanel();
  // Clearing the reference ends the tutorial's hold on the screen: back presses and upgrades of
  // other categories work normally again.
  tutorialController_ = nullptr;
}

void SuspensionTuningScreen::UpdateTopPanel() {
  if (TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr) top->UpdatePanel(this);
}

void SuspensionTuningScreen::OnUpgradeCategory(wire::SuspensionTuningType type, UiColor color) {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  // One popup at a time: a second request is ignored while a popup exists or an animation between
  // the two views is running.
  if (!skeleton || upgradePopup_ || popupMoving_) return;
  // During the tutorial only the gifted upgrade's category opens.
  if (tutorialController_ && suspensionManager && type != suspensionManager->GetTutorialItemType())
    return;
  // Set before the template is loaded and cleared either in the failure branch or when the
  // animation ends, together with the input lock.
  popupMoving_ = true;
  LockInput();
  SceneObject* root = skeleton->StatsRoot ? skeleton->StatsRoot.get() : GameObject();
  auto tpl = Resources::LoadTemplate(SUSPENSION_TUNING_POPUP_PATH);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(root) : nullptr;
  upgradePopup_ = made ? made->GetComponent<SuspensionUpgradePopup>() : nullptr;
  SuspensionUpgradePopup* popup = upgradePopup_.get();
  if (!popup) {
    if (made) Destroy(made.get(), 0);
    popupMoving_ = false;
    UnlockInput();
    return;
  }
  popup->OnUpgradeInstalled += {this, &SuspensionTuningScreen::OnUpgradeInstalled};
  popup->Init(type, color);
  if (skeleton->Footer) skeleton->Footer->Hide();
  skeleton->Play("Stats",
                 {{this, [this] {
                     if (tutorialController_ && upgradePopup_) {
                       auto* tile = upgradePopup_->TutorialTile();
                       tutorialController_->ShowStage5(tile ? tile->GameObject() : nullptr);
                     }
                     // The sliders are hidden only once the animation is over, so they remain
                     // visible while the upgrades come in.
                     if (slidersPanel_) slidersPanel_->GameObject()->SetActive(false);
                     if (upgradePopup_) {
                       // The upgrade button hid with the sliders: keys and the pad go on
                       // among the upgrades, or on the market's button when there is none.
                       auto* tile = upgradePopup_->TutorialTile();
                       // The cast gives both branches one common pointer type, as a toggle and a
                       // button are different classes.
                       UiSelectable* first = tile ? static_cast<UiSelectable*>(tile->Toggle())
                                                  : upgradePopup_->marketBtn.get();
                       TuningScreenSkeleton::KeysStartAt(*this, first);
                       UpdateGamepadSelected(first);
                     }
                     popupMoving_ = false;
                     UnlockInput();
                   }}});
}

// Reverse of OnUpgradeCategory. The panel is made active and refreshed before the animation, so it
// comes into view with current levels, while the popup lives on until the animation ends.
void SuspensionTuningScreen::ShowMainFromUpgrade(Callback<> onDone) {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton) return;
  if (SuspensionTuningPanel* panel = slidersPanel_.get()) {
    panel->GameObject()->SetActive(true);
    panel->RefreshViews();
  }
  popupMoving_ = true;
  LockInput();
  skeleton->Open();
  HideFooterButtons();
  skeleton->Play("TuningDrift", {{this, [this, onDone] {
                                    if (upgradePopup_)
                                      DestroyImmediate(upgradePopup_->GameObject());
                                    upgradePopup_ = nullptr;
                                    popupMoving_ = false;
                                    // After an install the input stays locked here, and
                                    // AnimateInstalled unlocks it when the sliders have finished.
                                    // A plain back press has installing_ false and unlocks at
                                    // once.
                                    if (!installing_) UnlockInput();
                                    if (SuspensionTuningPanel* panel = slidersPanel_.get()) {
                                      // The keys start again from the chosen category.
                                      TuningScreenSkeleton::KeysStartAt(
                                          *this, panel->SelectedCategoryToggle());
                                      UpdateGamepadSelected(panel->saveButton.get());
                                    }
                                    // Fired last, when the popup is gone and the selection is back
                                    // on the panel, so the install animation starts from a settled
                                    // view.
                                    onDone.Fire();
                                  }}});
}

void SuspensionTuningScreen::OnUpgradeInstalled(wire::SuspensionTuningType type) {
  // Raised before the return animation begins, because its end callback checks this flag to decide
  // about the input lock.
  installing_ = true;
  LockInput();
  ShowMainFromUpgrade({{this, [this, type] { StartRoutine(AnimateInstalled(type)); }}});
}

Routine SuspensionTuningScreen::AnimateInstalled(wire::SuspensionTuningType type) {
  co_await Seconds{0.1f};
  if (tutorialController_) tutorialController_->ShowStage6();
  if (SuspensionTuningPanel* panel = slidersPanel_.get()) {
    bool done = false;
    // The panel sets the flag when its animation is done; the loop below polls it each frame and
    // also ends if the panel disappears, so the input cannot stay locked waiting for it.
    panel->OnCategoryUpgraded(type, {{this, [&done] { done = true; }}});
    while (!done && slidersPanel_) co_await NextFrame{};
  }
  installing_ = false;
  UnlockInput();
}

// Handles the innermost state first: a running tutorial, then an open popup, then a skeleton
// override, and only then leaving the screen.
void SuspensionTuningScreen::OnBackPressed() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton || !suspensionManager) return;
  if (tutorialController_) {
    tutorialController_->OnBack();
    return;
  }
  if (upgradePopup_) {
    // While the popup is moving or an install is under way the press is swallowed, not passed on
    // to close the screen.
    if (!popupMoving_ && !installing_) ShowMainFromUpgrade();
    return;
  }
  if (skeleton->IsBackButtonOverridden()) return;
  const auto& current = suspensionManager->TuningCurrent;
  const auto& onStart = suspensionManager->TuningOnStart;
  // With either tuning missing there is nothing to compare or save, so the screen closes without
  // asking.
  if (!current || !onStart || current->EqualsOptimized(onStart)) {
    Close();
    return;
  }
  uiManager->GetAlert()->Confirm("lblapplechanges", "labelYes",
                                 {{this,
                                   [this] {
                                     if (!suspensionManager) return;
                                     // The screen closes only when the save succeeds. On failure
                                     // it stays open with the edits, and the panel deals with the
                                     // error.
                                     suspensionManager->Save(
                                         {{this, [this] { Close(); }}},
                                         {{this, [this](Failure failure) {
                                             if (slidersPanel_)
                                               slidersPanel_->OnSaveFailed(failure);
                                           }}});
                                   }}},
                                 "labelNo", {{this, [this] {
                                                // Restores a clone, so that later edits to the
                                                // current tuning cannot alter the starting one it is
                                                // compared with. The car is then put back to that
                                                // tuning before closing.
                                                if (suspensionManager)
                                                  suspensionManager->TuningCurrent =
                                                      wire::Clone(suspensionManager->TuningOnStart);
                                                ApplyTuning();
                                                Close();
                                              }}});
  // No throws the edit away: a Return carried from the sliders must not take it.
  uiManager->GetAlert()->KeysStartOnPositive();
}

void SuspensionTuningScreen::Close() {
  // The steer leaves its lock position through the callback given to CloseScreen, not at the
  // moment of the request.
  if (TuningScreenSkeleton* skeleton = skeleton_.get())
    skeleton->CloseScreen(this, {{this, [this] { FullLock(0.5f); }}});
}

void SuspensionTuningScreen::OnHide() {
  // Only this screen steps the car's simulation: under another screen (a missing-cash popup,
  // the free view) the car would drop through the podium unless it is held still.
  if (CarGarage* car = GarageCar(); car && physicsOn_) car->EnablePhysics(false);
  if (TuningScreenSkeleton* skeleton = Skeleton()) skeleton->FinishPlaying();
}

// physicsOn_ stays true while the screen is hidden, which is how this knows to wake the car again.
void SuspensionTuningScreen::OnShow() {
  if (CarGarage* car = GarageCar(); car && physicsOn_) car->EnablePhysics(true);
}

void SuspensionTuningScreen::OnClose() {
  // Closing can interrupt an animation or routine that held the input, so the lock is released
  // here as well.
  UnlockInput();
  if (CarGarage* car = GarageCar(); car && physicsOn_) car->EnablePhysics(false);
  // Cleared last, since the line above needs it; from then on FixedUpdate no longer steps the
  // simulation.
  physicsOn_ = false;
}
