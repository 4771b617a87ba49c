#include "upgrades/tuning/suspension/suspension_tuning_screen.h"

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/physics/physics_car.h"
#include "cars/car_details_extension.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/vehicle/vehicle.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/tuning/gearbox/tuning_footer.h"
#include "upgrades/tuning/gearbox/tuning_screen_skeleton.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/SuspensionTuning.h"
#include "wire/codec.h"

REFLECT(SuspensionTuningScreen, ScreenController, OPTIONAL(contentRoot));

SuspensionTuningPanel* SuspensionTuningScreen::Panel() const {
  return slidersPanel_.get();
}
TuningScreenSkeleton* SuspensionTuningScreen::Skeleton() const {
  return skeleton_.get();
}

CarGarage* SuspensionTuningScreen::GarageCar() const {
  AbstractGarageEnvironment* env =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  return env ? env->CurrentCar() : nullptr;
}

float SuspensionTuningScreen::Steer() const {
  CarGarage* car = GarageCar();
  return car && car->PhysicsCarComponent ? car->PhysicsCarComponent->Car().SteerInput() : 0;
}

void SuspensionTuningScreen::FullLock(float steer) {
  CarGarage* car = GarageCar();
  if (car && car->PhysicsCarComponent) car->PhysicsCarComponent->Car().SetSteer(steer, false);
}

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
  showTutorial_ = suspensionManager && suspensionManager->SuspensionTutorialInProgress;
}

void SuspensionTuningScreen::OnStart() {
  if (TuningScreenSkeleton* skeleton = skeleton_.get())
    skeleton->StartScreen({{this, &SuspensionTuningScreen::LoadPanel}});
}

void SuspensionTuningScreen::LoadPanel() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton) return;
  if (CarGarage* car = GarageCar()) {
    car->EnablePhysics(true);
    physicsOn_ = true;
    FullLock();
  }
  auto tpl = Resources::LoadTemplate(SUSPENSION_TUNING_SLIDERS_PATH);
  Ptr<SceneObject> made = tpl ? tpl->Instantiate(skeleton->TuningPanelRoot.get()) : nullptr;
  slidersPanel_ = made ? made->GetComponent<SuspensionTuningPanel>() : nullptr;
  if (SuspensionTuningPanel* panel = slidersPanel_.get()) {
    panel->InitSuspensionTuning();
    panel->OnParameterChanged += {this, &SuspensionTuningScreen::OnParameterChanged};
    panel->OnCurrentTuningSet += {this, &SuspensionTuningScreen::OnTuningSet};
    panel->OnUpgradeCategory += {this, &SuspensionTuningScreen::OnUpgradeCategory};
    UpdateGamepadSelected(panel->saveButton.get());
  }
  skeleton->Open();
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  skeleton->Play("TuningDrift", {{this, [lock] {
                                    if (lock) lock->Unlock();
                                  }}});
  if (TuningFooter* footer = skeleton->Footer.get()) {
    if (footer->PresetsBtn) footer->PresetsBtn->GameObject()->SetActive(false);
    if (footer->StatsBtn) footer->StatsBtn->GameObject()->SetActive(false);
    if (footer->TestdriveBtn && slidersPanel_)
      footer->TestdriveBtn->clicked += {this, [this] {
                                          if (slidersPanel_) slidersPanel_->OnTestdrive();
                                        }};
  }
  if (showTutorial_ && suspensionManager &&
      !suspensionManager->GetActiveLevel(suspensionManager->GetTutorialItemType())) {
    // TODO(SuspensionTutorialController): start the suspension tutorial after
    // TUTORIAL_START_DELAY seconds.
  }
}

void SuspensionTuningScreen::FixedUpdate() {
  // The garage car settles on its new suspension one simulation tick at a time.
  if (physicsOn_ && carFactory && GarageCar()) carFactory->Simulator().Step();
}

void SuspensionTuningScreen::OnParameterChanged(wire::SuspensionTuningParameter parameter,
                                                int32_t value) {
  CarGarage* car = GarageCar();
  if (!car || !car->PhysicsCarComponent) return;
  vehicle::VehicleDesc desc = car->PhysicsCarComponent->Car().Desc();
  auto details = CarDetailsExtension::ToCarDetails(desc);
  SuspensionExtensions::ApplyTuningParam(*details, parameter, value);
  car->PhysicsCarComponent->Car().ApplySuspension(CarDetailsExtension::ToCarDesc(*details));
  if (parameter == wire::SuspensionTuningParameter::FRONT_LOCK) FullLock();
}

void SuspensionTuningScreen::ApplyTuning() {
  CarGarage* car = GarageCar();
  if (!car || !car->PhysicsCarComponent || !suspensionManager) return;
  auto details = CarDetailsExtension::ToCarDetails(car->PhysicsCarComponent->Car().Desc());
  SuspensionExtensions::ApplyTuning(*details, suspensionManager->TuningCurrent.get());
  car->PhysicsCarComponent->Car().ApplySuspension(CarDetailsExtension::ToCarDesc(*details));
  FullLock();
}

void SuspensionTuningScreen::OnTuningSet() {
  ApplyTuning();
  // TODO(SuspensionTutorialController): during the tutorial, show its last stage.
}

void SuspensionTuningScreen::OnUpgradeCategory(wire::SuspensionTuningType, UiColor) {
  // TODO(SuspensionUpgradePopup): open "upgrades/tuning/Element-Suspension-Popup" under the
  // frame's stats root with the type and colour, play "Stats", and come back to the panel
  // (its OnCategoryUpgraded) once an upgrade is installed.
  if (slidersPanel_) slidersPanel_->RefreshViews();
}

void SuspensionTuningScreen::OnBackPressed() {
  TuningScreenSkeleton* skeleton = skeleton_.get();
  if (!skeleton || !suspensionManager) return;
  if (skeleton->IsBackButtonOverridden()) return;
  const auto& current = suspensionManager->TuningCurrent;
  const auto& onStart = suspensionManager->TuningOnStart;
  if (!current || !onStart || current->EqualsOptimized(onStart)) {
    Close();
    return;
  }
  uiManager->GetAlert()->Confirm("lblapplechanges", "labelYes",
                                 {{this,
                                   [this] {
                                     if (!suspensionManager) return;
                                     suspensionManager->Save({{this, [this] { Close(); }}},
                                                             nullptr);
                                   }}},
                                 "labelNo", {{this, [this] {
                                                if (suspensionManager)
                                                  suspensionManager->TuningCurrent =
                                                      wire::Clone(suspensionManager->TuningOnStart);
                                                ApplyTuning();
                                                Close();
                                              }}});
}

void SuspensionTuningScreen::Close() {
  if (TuningScreenSkeleton* skeleton = skeleton_.get())
    skeleton->CloseScreen(this, {{this, [this] { FullLock(0.5f); }}});
}

void SuspensionTuningScreen::OnClose() {
  if (CarGarage* car = GarageCar(); car && physicsOn_) car->EnablePhysics(false);
  physicsOn_ = false;
}
