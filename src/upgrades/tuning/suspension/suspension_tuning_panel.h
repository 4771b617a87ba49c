// The suspension tuning panel: the four category toggles, the header of the chosen category,
// one slider per parameter of it (written into the working tuning at once) and the save, reset,
// stock, upgrade, test-drive and preview buttons. The category header and a category toggle are
// its small parts. Lives with the suspension tuning screen. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "net/async_client.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningType.h"

class EnvironmentManager;
class SuspensionManager;
class SuspensionTuningSlider;
class SystemTools;
class TuningGamepadNavigation;
class UIManager;
class UiButton;
class UiGraphic;
class UiPicture;
class UiPlate;
class UiSelectable;
class UiText;
class UiToggle;
class UiToggleGroup;

class SuspensionTuningCategoryHeader : public Component {
  REFLECTED;

 public:
  Ref<UiText> categoryName;
  // Paths below this object: exactly three stars, and the pictures tinted with the category's
  // colour.
  std::vector<std::string> currentLevelStars;
  std::vector<std::string> categoryColors;
  std::vector<UiColor> colorGradient{UiColor{0x55DFFFFF}, UiColor{0xD4FF2AFF}, UiColor{0xFF9400FF},
                                     UiColor{0xDE1260FF}};

  wire::SuspensionTuningType SuspensionType{};
  UiColor Color{0xFFFFFFFF};

  void Init(wire::SuspensionTuningType type, std::optional<wire::SuspensionTuningLevel> level);
  void SetLevel(std::optional<wire::SuspensionTuningLevel> level);
};

class SuspensionTypeView : public Component {
  REFLECTED;

 public:
  Inject<SuspensionManager> suspensionManager{this};

  std::string typeName = "LOCK_KIT";  // the category, by its name
  wire::SuspensionTuningType type = wire::SuspensionTuningType::LOCK_KIT;
  Ref<UiPlate> background;
  Ref<UiPicture> icon;
  Ref<UiToggle> toggle;
  Ref<SceneObject> notificationMark;
  Ref<SceneObject> selectedMark;  // optional: the bar under the category whose sliders show

  void UpdateView();
  void ShowSelected(bool on);
  void Awake() override;
};

class SuspensionTuningPanel : public Component {
  REFLECTED;

 public:
  Inject<SuspensionManager> suspensionManager{this};
  Inject<UIManager> uiManager{this};
  Inject<SystemTools> systemTools{this};
  Inject<EnvironmentManager> environmentManager{this};

  // Leaving the panel gives the garage camera back the view it had before the axle cameras.
  void OnDisable() override;

  // Paths below this object: the category toggles in display order, and the sliders (at least
  // three, the first the front lock's).
  std::vector<std::string> categoryViewPaths;
  std::vector<std::string> sliderPaths;
  std::vector<Ref<SuspensionTypeView>> categoryViews;  // found from the paths
  std::vector<Ref<SuspensionTuningSlider>> sliders;
  Ref<SuspensionTuningCategoryHeader> header;
  Ref<UiToggleGroup> toggleGroup;
  Ref<TuningGamepadNavigation> gamepadNavigation;
  Ref<UiButton> saveButton, resetButton, resetFactoryButton;
  Ref<SceneObject> frontCamera, rearCamera;  // may be unset
  Ref<UiButton> upgradeButton, testdriveButton, previewButton;

  Event<> OnCurrentTuningSet;
  Event<wire::SuspensionTuningParameter, int32_t> OnParameterChanged;
  Event<wire::SuspensionTuningType, UiColor> OnUpgradeCategory;
  Event<wire::SuspensionTuningType> OnCategoryChanged;
  // Set while the tutorial waits for the front lock to reach its end; cleared when it fires.
  Callback<> OnTutorialSliderCompleted;

  wire::SuspensionTuningType SelectedType() const { return selectedType_; }
  // The toggle of the chosen category, where keys and the pad start on the panel.
  UiSelectable* SelectedCategoryToggle() const;
  void InitSuspensionTuning();
  void UpdatePanel();
  void UpdateActionButtons();
  void SelectCategory(wire::SuspensionTuningType type);
  // After an install: each slider of the type flashes and opens to the new level.
  void OnCategoryUpgraded(wire::SuspensionTuningType type, Callback<> onDone = {});
  void PrepareForTutorial(wire::SuspensionTuningType tutorialType);
  void RefreshViews();

  void OnSave();
  // A save refused as misbehaviour leads to the lobby; other refusals leave the changes unsaved.
  void OnSaveFailed(Failure failure);
  static bool IsMisbehaveError(Failure failure);
  void OnReset();
  void OnResetFactory();
  void OnUpgrade();
  void OnTestdrive();
  void OnPreview();

 private:
  void OnSliderChanged(SuspensionTuningSlider* slider);
  void PointCamera(bool front);
  void AfterTuningSet();
  void TurnOffToggles();
  void MarkSelectedCategory();
  void WireNavigation();
  [[nodiscard]] Routine AnimateUpgrade(wire::SuspensionTuningType type, Callback<> onDone);

  wire::SuspensionTuningType selectedType_ = wire::SuspensionTuningType::LOCK_KIT;
  // The garage camera's view from before an axle camera first took it.
  struct KeptView {
    glm::vec3 poi{0};
    float distance = 0, polar = 0, azimuth = 0;
  };
  std::optional<KeptView> keptView_;
};
