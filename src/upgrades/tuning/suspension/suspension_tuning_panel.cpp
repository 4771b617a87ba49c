/*
 * Runs the suspension page around one selected suspension type, whose parameters fill the sliders.
 * InitSuspensionTuning has to come first, as it finds the category views and sliders that the
 * other methods walk. Choosing a category goes through SelectCategory to UpdatePanel, which sets
 * up the header, sliders, camera and key navigation. A moved slider writes into the manager's
 * TuningCurrent, and UpdateActionButtons compares that with TuningOnStart and TuningStock to
 * decide which buttons can be pressed. Reset and save end in AfterTuningSet, which brings the
 * controls back in line with the working tuning.
 */
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"

#include "net/client_server_exception.h"

#include <string>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/device/system_tools.h"
#include "customization/screens/customization_main_screen.h"
#include "drift/race/drift_race_types.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/suspension/suspension_tuning_slider.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/SuspensionTuning.h"
#include "wire/codec.h"
#include "wire/record.h"

REFLECT(SuspensionTuningCategoryHeader, Component, FIELD(categoryName), FIELD(currentLevelStars),
        FIELD(categoryColors), FIELD(colorGradient));
REFLECT(SuspensionTypeView, Component, FIELD(typeName), FIELD(background), FIELD(icon),
        REQUIRED(toggle), FIELD(notificationMark), OPTIONAL(selectedMark));
REFLECT(SuspensionTuningPanel, Component, FIELD(categoryViewPaths), FIELD(header),
        FIELD(sliderPaths), FIELD(toggleGroup), OPTIONAL(gamepadNavigation), FIELD(saveButton),
        FIELD(resetButton), FIELD(resetFactoryButton), OPTIONAL(frontCamera), OPTIONAL(rearCamera),
        FIELD(upgradeButton), FIELD(testdriveButton), FIELD(previewButton), METHOD(OnSave),
        METHOD(OnReset), METHOD(OnResetFactory), METHOD(OnUpgrade), METHOD(OnTestdrive),
        METHOD(OnPreview));

using wire::SuspensionTuningLevel;
using wire::SuspensionTuningType;

namespace {

// The name serves both as the end of a localization key and, in UpdatePanel, to tell the rear
// types from the others.
std::string TypeName(SuspensionTuningType type) {
  return std::string(wire::EnumName(type));
}

}  // namespace

// --- header ---------------------------------------------------------------------------------

void SuspensionTuningCategoryHeader::Init(SuspensionTuningType type,
                                          std::optional<SuspensionTuningLevel> level) {
  SuspensionType = type;
  if (categoryName) categoryName->SetText(Localize("Upgrade_SUSPENSION_" + TypeName(type)));
  // The types count from 1, so type 1 takes the first color. A type of 0 gives -1, which becomes a
  // huge unsigned index, fails the size check and falls back to white.
  const size_t index = static_cast<size_t>(static_cast<int32_t>(type) - 1);
  Color = index < colorGradient.size() ? colorGradient[index] : UiColor{0xFFFFFFFF};
  for (const std::string& path : categoryColors)
    if (SceneObject* o = GameObject()->Find(path))
      if (auto* g = o->GetComponent<UiGraphic>()) g->SetColor(Color);
  SetLevel(level);
}

void SuspensionTuningCategoryHeader::SetLevel(std::optional<SuspensionTuningLevel> level) {
  // The levels count from 1 (basic), so a level is its own number of stars.
  const int stars = level ? static_cast<int>(*level) : 0;
  // Star i is lit when i is below the level: level 2 lights the stars at 0 and 1, and no level
  // lights none.
  for (size_t i = 0; i < currentLevelStars.size(); ++i)
    if (SceneObject* star = GameObject()->Find(currentLevelStars[i]))
      star->SetActive(static_cast<int>(i) < stars);
}

// --- category toggle ------------------------------------------------------------------------

void SuspensionTypeView::Awake() {
  // Turns the configured name into the enum value. A name that matches none of the four leaves
  // `type` as it was. The panel reads `type` when it is set up, so this has to run before that.
  for (int32_t v = 1; v <= 4; ++v)
    if (wire::EnumName(static_cast<SuspensionTuningType>(v)) == typeName)
      type = static_cast<SuspensionTuningType>(v);
}

void SuspensionTypeView::ShowSelected(bool on) {
  if (SceneObject* mark = selectedMark.get(); mark && mark->ActiveSelf() != on) mark->SetActive(on);
}

void SuspensionTypeView::UpdateView() {
  SuspensionManager* manager = suspensionManager.get();
  if (!manager) return;
  auto level = manager->GetActiveLevel(type);
  if (icon) icon->SetColor(level ? UiColor{0xFFFFFFFF} : UiColor{0x07081AFF});
  // The inventory tiles' grounds by installed level: none, then basic, medium, full.
  static const char* grounds[] = {"plate_hi", "rarity_blue", "rarity_yellow", "rarity_black"};
  // The levels count from 1 (basic), so a level is its own index; out-of-range values show none.
  const int at = level ? static_cast<int>(*level) : 0;
  if (background) background->SetFill(grounds[at >= 0 && at < 4 ? at : 0]);
  if (notificationMark) notificationMark->SetActive(manager->HasPendingUpgrade(type));
}

// --- panel ----------------------------------------------------------------------------------

void SuspensionTuningPanel::InitSuspensionTuning() {
  // A path that isn't found leaves a null at its place. UpdatePanel pairs slider i with parameter
  // i, so dropping the entry would shift the ones after it.
  categoryViews.clear();
  for (const std::string& path : categoryViewPaths) {
    SceneObject* o = GameObject()->Find(path);
    categoryViews.push_back(o ? o->GetComponent<SuspensionTypeView>() : nullptr);
  }
  sliders.clear();
  for (const std::string& path : sliderPaths) {
    SceneObject* o = GameObject()->Find(path);
    sliders.push_back(o ? o->GetComponent<SuspensionTuningSlider>() : nullptr);
  }
  UpdatePanel();
  // The navigation helper gets no sliders; WireNavigation sets the ways between this panel's
  // controls.
  std::vector<TuningGearboxSlider*> none;
  if (gamepadNavigation) gamepadNavigation->Init(none);
  UpdateActionButtons();
  for (const auto& view : categoryViews) {
    if (!view || !view->toggle) continue;
    view->UpdateView();
    const SuspensionTuningType type = view->type;
    // Set silently and before the handler is attached: UpdatePanel has already shown this type, so
    // the first choice must not run SelectCategory.
    view->toggle->SetIsOnSilently(type == selectedType_);
    view->toggle->changed += {this, [this, type](bool on) {
                                if (on && type != selectedType_) SelectCategory(type);
                              }};
  }
  MarkSelectedCategory();
}

void SuspensionTuningPanel::SelectCategory(SuspensionTuningType type) {
  // Set first, because both calls below read it. Listeners are told last and so find the panel
  // already showing the new type.
  selectedType_ = type;
  UpdatePanel();
  MarkSelectedCategory();
  OnCategoryChanged.Fire(type);
}

void SuspensionTuningPanel::MarkSelectedCategory() {
  for (const auto& view : categoryViews)
    if (view) view->ShowSelected(view->type == selectedType_);
}

void SuspensionTuningPanel::RefreshViews() {
  for (const auto& view : categoryViews)
    if (view) view->UpdateView();
}

void SuspensionTuningPanel::UpdatePanel() {
  SuspensionManager* manager = suspensionManager.get();
  // While the suspension is locked the panel is left exactly as it stands.
  if (!manager || !manager->SuspensionUnlocked()) return;
  auto level = manager->GetActiveLevel(selectedType_);
  const auto& parameters = SuspensionExtensions::GetParameters(selectedType_);
  if (upgradeButton)
    upgradeButton->GameObject()->SetActive(!level || *level != SuspensionTuningLevel::FULL);
  if (header) header->Init(selectedType_, level);
  // `i` carries over between the two loops: with 2 parameters and 4 sliders the first loop fills 0
  // and 1, and the second hides 2 and 3.
  size_t i = 0;
  for (; i < parameters.size() && i < sliders.size(); ++i) {
    SuspensionTuningSlider* s = sliders[i].get();
    if (!s) continue;
    s->GameObject()->SetActive(true);
    s->UpdateSlider(parameters[i], level)->SetToggleGroup(toggleGroup.get());
    // Assigned rather than added, so a slider reused for the next category still reports once per
    // change.
    s->OnChanged = {{this, &SuspensionTuningPanel::OnSliderChanged}};
  }
  for (; i < sliders.size(); ++i)
    if (sliders[i]) sliders[i]->GameObject()->SetActive(false);
  // A pass of its own, so that sizes are worked out only after every slider has been shown or
  // hidden.
  for (const auto& s : sliders)
    if (s && s->GameObject()->ActiveSelf()) s->Resize();
  PointCamera(TypeName(selectedType_).find("REAR") == std::string::npos);
  TurnOffToggles();
  // Comes last because it depends on which sliders are now visible and can be moved.
  WireNavigation();
}

UiSelectable* SuspensionTuningPanel::SelectedCategoryToggle() const {
  for (const auto& view : categoryViews)
    if (view && view->type == selectedType_) return view->toggle.get();
  return nullptr;
}

void SuspensionTuningPanel::WireNavigation() {
  // Keys and the pad walk the panel from top to bottom: the categories, the upgrade button, the
  // sliders that can move, then the row of actions. The way to a control that cannot be pressed
  // at the moment (a locked slider, save without changes) passes on to the next one; where none
  // is left, the nearest control that way counts.
  auto usable = [](UiSelectable* s) {
    return s && s->Interactable() && s->GameObject()->ActiveInHierarchy();
  };
  // Gives the first control in the list that can be pressed now, or null; the order of the list is
  // the order of preference.
  auto first = [&](std::initializer_list<UiSelectable*> candidates) -> SceneObject* {
    for (UiSelectable* s : candidates)
      if (usable(s)) return s->GameObject();
    return nullptr;
  };
  std::vector<UiSelectable*> controls;
  for (const auto& s : sliders)
    if (s && s->GameObject()->ActiveSelf() && usable(s->Slider())) controls.push_back(s->Slider());
  UiSelectable* category = SelectedCategoryToggle();
  UiSelectable* upgrade = upgradeButton.get();
  SceneObject* actions = first({saveButton.get(), resetButton.get(), resetFactoryButton.get(),
                                previewButton.get(), testdriveButton.get()});
  // Say the upgrade button is hidden and two sliders can move. The categories then lead down to
  // slider 1, which leads up to the selected category. Slider 2 leads down to the first usable
  // action, and all the actions lead up to slider 2. With no movable slider, the categories and
  // actions lead straight to each other.
  SceneObject* aboveSliders = first({upgrade, category});
  SceneObject* belowHeader = controls.empty() ? actions : controls.front()->GameObject();
  SceneObject* belowCategories = first({upgrade});
  if (!belowCategories) belowCategories = belowHeader;
  // Every category gets the way down, not just the selected one, as the keys can stand on any of
  // them.
  for (const auto& view : categoryViews)
    if (view && view->toggle) view->toggle->nav_down = belowCategories;
  if (upgrade) {
    upgrade->explicit_navigation = false;
    upgrade->nav_up = category ? category->GameObject() : nullptr;
    upgrade->nav_down = belowHeader;
  }
  for (size_t k = 0; k < controls.size(); ++k) {
    controls[k]->explicit_navigation = false;
    controls[k]->nav_up = k == 0 ? aboveSliders : controls[k - 1]->GameObject();
    controls[k]->nav_down = k + 1 < controls.size() ? controls[k + 1]->GameObject() : actions;
  }
  SceneObject* aboveActions = controls.empty() ? aboveSliders : controls.back()->GameObject();
  for (UiButton* button : {saveButton.get(), resetButton.get(), resetFactoryButton.get(),
                           previewButton.get(), testdriveButton.get()})
    if (button) button->nav_up = aboveActions;
}

void SuspensionTuningPanel::TurnOffToggles() {
  UiToggleGroup* group = toggleGroup.get();
  // The group may insist on one toggle being on, so that rule is lifted while all are cleared and
  // then put back as it was found.
  const bool allowed = group && group->allow_switch_off;
  if (group) group->allow_switch_off = true;
  for (const auto& s : sliders)
    if (s && s->toggle) s->toggle->SetIsOnSilently(false);
  if (group) group->allow_switch_off = allowed;
}

void SuspensionTuningPanel::PointCamera(bool front) {
  // The anti-roll bars belong to neither end, so the camera stays where the previous choice left
  // it.
  if (selectedType_ == SuspensionTuningType::ANTI_ROLL_BARS) return;
  // The view is kept only once, before the panel first switches a camera on; a later call would
  // store the panel's own view instead. If no camera mover is found, nothing is kept and the next
  // call tries again.
  if (!keptView_ && (frontCamera || rearCamera)) {
    AbstractGarageEnvironment* env =
        environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
    if (GarageCameraMover* mover = env ? env->cameraMover.get() : nullptr)
      keptView_ = KeptView{mover->desiredPoi, mover->desiredDistance, mover->desiredPolar,
                           mover->desiredAzimuth};
  }
  if (frontCamera) frontCamera->SetActive(front);
  if (rearCamera) rearCamera->SetActive(!front);
}

void SuspensionTuningPanel::OnDisable() {
  if (frontCamera) frontCamera->SetActive(false);
  if (rearCamera) rearCamera->SetActive(false);
  if (!keptView_) return;
  // Copied before the reset, since it is still needed below. Clearing the kept view lets the next
  // showing of the panel record a fresh one.
  const KeptView view = *keptView_;
  keptView_.reset();
  AbstractGarageEnvironment* env =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  if (GarageCameraMover* mover = env ? env->cameraMover.get() : nullptr)
    mover->SetDesired(view.poi, view.distance, view.polar, view.azimuth);
}

void SuspensionTuningPanel::OnSliderChanged(SuspensionTuningSlider* slider) {
  SuspensionManager* manager = suspensionManager.get();
  UiSlider* control = slider ? slider->Slider() : nullptr;
  if (!manager || !control || !manager->TuningCurrent) return;
  const auto parameter = slider->Parameter();
  // The test is the reverse of the one in UpdatePanel: here a parameter without FRONT in its name
  // turns to the rear camera, while there a type without REAR turns to the front one.
  PointCamera(std::string(wire::EnumName(parameter)).find("FRONT") != std::string::npos);
  const int32_t stored = SuspensionExtensions::FormatInt(parameter, control->Value());
  // A working tuning may come without a parameter map, so one is made before the first write.
  if (!manager->TuningCurrent->Tuning())
    manager->TuningCurrent->SetTuning(New<Map<wire::SuspensionTuningParameter, int32_t>>());
  manager->TuningCurrent->Tuning()->Set(parameter, stored);
  // Follows the write, so the buttons are judged by the new value.
  UpdateActionButtons();
  OnParameterChanged.Fire(parameter, stored);
  // The tutorial step counts as done within one unit of the end: with a maximum of 60, reaching 59
  // is enough. The slider is then locked so the value can't be moved away again.
  if (OnTutorialSliderCompleted && parameter == wire::SuspensionTuningParameter::FRONT_LOCK &&
      control->Value() >= control->max - 1) {
    control->SetInteractable(false);
    // Taken out and cleared before it fires, so it runs once, and a new callback set from inside
    // it isn't wiped.
    Callback<> done = std::move(OnTutorialSliderCompleted);
    OnTutorialSliderCompleted = {};
    done.Fire();
  }
}

void SuspensionTuningPanel::UpdateActionButtons() {
  SuspensionManager* manager = suspensionManager.get();
  if (!manager) return;
  auto differs = [&](const Ptr<wire::SuspensionTuning>& other) {
    const auto& current = manager->TuningCurrent;
    // When either tuning is null they differ unless both are null; only two real tunings are
    // compared by content.
    if (!current || !other) return current.get() != other.get();
    return !current->EqualsOptimized(other);
  };
  const bool changed = differs(manager->TuningOnStart);
  if (saveButton) saveButton->SetInteractable(changed);
  if (resetButton) resetButton->SetInteractable(changed);
  // Judged apart from the other two buttons: a tuning equal to the one at the start but not to
  // stock leaves save and reset off and this one on.
  if (resetFactoryButton) resetFactoryButton->SetInteractable(differs(manager->TuningStock));
  // The navigation skips buttons that can't be pressed, so it has to be laid out again once their
  // states change.
  WireNavigation();
}

// The sliders still show the old values when a tuning is replaced as a whole, so the visible ones
// are read again. Listeners are told once the panel matches.
void SuspensionTuningPanel::AfterTuningSet() {
  UpdateActionButtons();
  for (const auto& s : sliders)
    if (s && s->GameObject()->ActiveSelf()) s->UpdateValues();
  TurnOffToggles();
  OnCurrentTuningSet.Fire();
}

void SuspensionTuningPanel::OnReset() {
  if (!suspensionManager) return;
  // A copy, because the sliders write into TuningCurrent. Sharing the object would change the
  // starting tuning with every edit, and save and reset would never see a difference.
  suspensionManager->TuningCurrent = wire::Clone(suspensionManager->TuningOnStart);
  AfterTuningSet();
}

void SuspensionTuningPanel::OnResetFactory() {
  if (!suspensionManager) return;
  // Replaces only the working copy; OnSave is still needed to keep the stock values.
  suspensionManager->TuningCurrent = wire::Clone(suspensionManager->TuningStock);
  AfterTuningSet();
}

void SuspensionTuningPanel::OnSave() {
  if (!suspensionManager) return;
  // A refusal is told by the server link's handler; the changes stay, unsaved.
  suspensionManager->Save({{this, &SuspensionTuningPanel::AfterTuningSet}},
                          {{this, &SuspensionTuningPanel::OnSaveFailed}});
}

void SuspensionTuningPanel::OnSaveFailed(Failure failure) {
  if (!IsMisbehaveError(failure)) return;
  // The server no longer trusts this session's state of the car: back to the lobby.
  if (uiManager) uiManager->LoadScene(SceneName::Lobby);
}

bool SuspensionTuningPanel::IsMisbehaveError(Failure failure) {
  return IsServerError(failure, wire::ResponseError::CLIENT_MISBEHAVE_ERROR);
}

void SuspensionTuningPanel::OnUpgrade() {
  // The panel does no upgrading itself. It passes on the selected type and the color the header
  // chose for it, or white when there is no header.
  OnUpgradeCategory.Fire(selectedType_, header ? header->Color : UiColor{0xFFFFFFFF});
}

void SuspensionTuningPanel::OnTestdrive() {
  // The drift tuning race on the day dock drives the unsaved working tuning.
  if (!uiManager) return;
  uiManager->LoadRace("RaceDockDay", DriftTuningRaceType(), {});
}

void SuspensionTuningPanel::OnPreview() {
  if (!uiManager) return;
  AbstractGarageEnvironment* env =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  Ref<AbstractGarageEnvironment> envRef(env);
  GaragePodiumRotator* rotator = env ? env->PodiumRotator.get() : nullptr;
  // Read before the rotator is switched off, so that both ways out can put back what was there
  // rather than simply switch it on.
  const bool rotatorWasEnabled = rotator && rotator->Enabled();
  if (rotator) rotator->SetEnabled(false);
  // The free view leaves the podium alone while the player turns round the car.
  auto* view = uiManager->Open<CustomizationCarViewScreen>();
  if (!view) {
    // The screen did not open, so no back press will come to restore the podium; it is done here.
    if (rotator) rotator->SetEnabled(rotatorWasEnabled);
    return;
  }
  // Back on the tuning the car stands on its springs again, seen through this screen's cameras.
  view->OnBack += {this, [envRef, rotatorWasEnabled] {
                     // The garage is looked up again through the reference, since it may be gone
                     // by the time the player comes back; then there is nothing to restore.
                     AbstractGarageEnvironment* garage = envRef.get();
                     if (!garage) return;
                     if (GarageCarView* carView = garage->viewCarController.get())
                       carView->SetEnabled(false);
                     if (CarGarage* car = garage->CurrentCar()) car->EnablePhysics(true);
                     if (GaragePodiumRotator* podium = garage->PodiumRotator.get())
                       podium->SetEnabled(rotatorWasEnabled);
                   }};
}

// Plays the upgrade on the visible sliders one after another with the input locked, then unlocks
// and reports. For a type other than the selected one nothing is animated, and the callback still
// fires.
Routine SuspensionTuningPanel::AnimateUpgrade(SuspensionTuningType type, Callback<> onDone) {
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  auto level = suspensionManager ? suspensionManager->GetActiveLevel(type) : std::nullopt;
  if (type == selectedType_) {
    for (const auto& s : sliders) {
      if (!s || !s->GameObject()->ActiveSelf()) continue;
      // The flag lives in the routine's frame, which survives each wait. The loop can't go on
      // until the callback has set it, so the captured reference stays valid for as long as the
      // animation needs it.
      bool finished = false;
      s->PlayUpgradeAnimation({{this, [&finished] { finished = true; }}});
      while (!finished) co_await NextFrame{};
      // The new level is applied only after the slider's animation has ended.
      s->UpdateUpgradeLevel(level);
      s->Resize();
    }
    if (upgradeButton)
      upgradeButton->GameObject()->SetActive(!level || *level != SuspensionTuningLevel::FULL);
    // Only the stars change; the name and color set by Init still hold for the same type.
    if (header) header->SetLevel(level);
    // The new level may have freed sliders or hidden the upgrade button, which changes the ways
    // between controls.
    WireNavigation();
  }
  // Let go before the callback, so that whatever it opens isn't held by this lock.
  if (lock) lock->Unlock();
  onDone.Fire();
}

void SuspensionTuningPanel::OnCategoryUpgraded(SuspensionTuningType type, Callback<> onDone) {
  // The category tiles show the new level at once, while the sliders are still to be animated.
  RefreshViews();
  StartRoutine(AnimateUpgrade(type, std::move(onDone)));
}

// Leaves the tutorial's category switched off, so that the player can be asked to choose it. The
// first other category is selected in its place: with views A, B and C and a tutorial on A, A goes
// off, B is selected and C isn't touched. If B is on already, no selection is made.
void SuspensionTuningPanel::PrepareForTutorial(SuspensionTuningType tutorialType) {
  bool chosen = false;
  for (const auto& view : categoryViews) {
    if (!view || !view->toggle) continue;
    if (view->type == tutorialType) {
      // Cleared silently, so the change runs no handler.
      if (view->toggle->IsOn()) view->toggle->SetIsOnSilently(false);
      continue;
    }
    if (chosen) continue;
    chosen = true;
    if (!view->toggle->IsOn()) {
      view->toggle->SetIsOn(true);
      // Called directly, so the selection doesn't depend on the toggle's handler.
      SelectCategory(view->type);
    }
  }
}
