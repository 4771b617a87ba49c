// The cards of the older upgrade-categories view (`VMUpgradeCategories`): each stands in its
// pivot beside the car, turns in, draws its line and the circle on the car part it upgrades,
// and holds one node per upgrade unit coloured by what is installed, a counter of new
// blueprints and a lock. `TutorialTintController` darkens the screen but for one card during
// the nitro hint. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "wire/SuspensionTuningType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

class IAnimation;
class PlayerCar;
class Settings;
class SuspensionManager;
class UIManager;
class UiLayout;
class UiPlate;
class UiRect;
class UiText;
class VMUpgradeCategories;

// One unit's node: its plate takes the border colour, `backGround` the background and
// `installedBox` the check colour of the installed upgrade's plus points (or tuning level).
// Entry 0 of the colour lists means nothing installed.
class CategoryNodeElement : public Component {
  REFLECTED;

 public:
  Ref<UiPlate> backGround;
  Ref<SceneObject> installedBox;
  Ref<SceneObject> notInstalledBox;
  std::vector<UiColor> backgroundColors, borderColors, checkColors;

  void Init(const PlayerCar& car, wire::UpgradeCategory category, wire::UpgradeUnit unit);
  void InitSuspension(const PlayerCar& car, wire::SuspensionTuningType type);

 private:
  // `level` is the plus points or tuning level of what is installed; negative for nothing.
  void Apply(int level);
  int colorIndex_ = 0;
};

// Darkens the screen around one clear rectangle.
class TutorialTintController : public Component {
  REFLECTED;

 public:
  Ref<UiRect> notTintArea;

  // Shows the tint with the clear area centred on a canvas position, `size` units large.
  void SetNoTintedArea(glm::vec2 position, glm::vec2 size);
  void Disable();
};

class UpgradeCategoryView : public Component {
  REFLECTED;

 public:
  static constexpr float kTurnSeconds = 0.33f;
  static constexpr float kFlashSeconds = 0.2f;

  Inject<::UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<SuspensionManager> suspensionManager{this};

  std::string upgrCategory = "ENGINE";  // the category's wire name
  bool suspension = false;
  Ref<SceneObject> lineLeft, lineRight;
  Ref<UiPlate> frame;  // flashes after an upgrade
  Ref<UiRect> targetCircle;
  Ref<SceneObject> newBlueprintMark;
  Ref<UiText> CountLabel;
  Ref<UiRect> lockTintSprite;
  Ref<SceneObject> lockSprite;
  Ref<UiLayout> layoutToolkit;  // holds the nodes
  std::string nodePrefab;       // the node's template

  wire::UpgradeCategory Category() const;
  void Init(VMUpgradeCategories* view, SceneObject* parent, glm::vec3 carPartPos, bool locked,
            bool leftLine, bool unlockAnimation);
  // Colours the nodes again after an install and flashes the frame.
  void UpdateNodes();
  // Puts the target circle over the car part as the garage camera sees it.
  void SetCircle();
  glm::vec2 Size() const;
  bool Locked() const { return locked_; }
  int NewBlueprintsCount() const { return count_; }
  const std::vector<Ref<CategoryNodeElement>>& Nodes() const { return nodes_; }

 private:
  Routine Turn();
  Routine WaitUnlockAnimation();
  Routine Flash();
  void FillNodes();
  void Finish();
  void Highlight();

  std::vector<Ref<CategoryNodeElement>> nodes_;
  Ref<IAnimation> unlockAnimator_;
  Ref<VMUpgradeCategories> categoriesView_;
  glm::vec3 carPartPos_{0, 0, 0};
  bool leftLine_ = false;
  bool unlockAnimation_ = false;
  bool locked_ = false;
  int count_ = 0;
  uint64_t flashRun_ = 0;
};
