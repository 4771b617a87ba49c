// One page of the VIP info screen: a level's art, number and points, up to three of its one-time
// rewards, its bonus rows and, on the player's own level, the status with the way to buy VIP
// time. Pages of other levels lie under a tint. The page is the pad's control of its level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "ui/binding/toolkit_navigation.h"
#include "wire/wire_fwd.h"

class EnclosedScroll;
class Planimator;
class RewardsManager;
class SnapList;
class SystemTools;
class Timer;
class UIManager;
class UiPicture;
class UiSelectable;
class UiText;
class VipManager;

class VipLevelInfoElement : public Component, public IHighlightIcon {
  REFLECTED;

 public:
  enum class ViewMode : int32_t { Current = 0, NotReached = 1, Passed = 2 };

  Inject<VipManager> vipManager{this};
  Inject<RewardsManager> rewardsManager{this};
  Inject<UIManager> uiManager{this};
  Inject<SystemTools> systemTools{this};

  // Set from the template.
  Ref<UiText> title, levelNumber, vipPoints;
  Ref<UiPicture> levelGraphics1, levelGraphics2;
  std::vector<std::string> graphics1Variance, graphics2Variance;  // picture names
  Ref<SceneObject> oneTimeRewardsRoot;
  Ref<SceneObject> descriptionGO;
  Ref<EnclosedScroll> descriptionEnclosedScroll;
  Ref<SceneObject> activeStatusDescriptionRoot;
  Ref<UiText> activeStatusDescriptionText;
  Ref<Timer> activeStatusDescriptionTimer;
  Ref<SceneObject> activeStatusButtonRoot, activeStatusGamepadIconRoot;
  Ref<Planimator> activePlanimator;
  Ref<SceneObject> inactiveTintGO;
  Ref<UiSelectable> selectable;

  void Init(Ptr<wire::VipLevelConfig> levelConfig, SnapList* parentSnapList);
  void UpdateView();
  void UpdatePage() { UpdateView(); }
  void OnActivateVipStatusPressed();
  void PressActivateVipStatus();
  void ScrollPage(float deltaPositionY);
  std::string GetHelpIcon() override;

  UiSelectable* Selectable() const { return selectable.get(); }
  int32_t Level() const;
  ViewMode Mode() const;

  // The picture names of level `level` by the art rule: the first set cycles with every level,
  // the second moves on once per full cycle of the first.
  static std::pair<std::string, std::string> LevelArt(int32_t level,
                                                      const std::vector<std::string>& first,
                                                      const std::vector<std::string>& second);

 private:
  void FillStatic();
  void FillRewards();
  void FillBonuses();
  Ptr<wire::VipLevelConfig> levelConfig_;
};
REFLECT_ENUM(VipLevelInfoElement::ViewMode, Current, NotReached, Passed);
