// The VIP info screen: one page per VIP level side by side in a snapping list, opened at the
// player's level, with the VIP progress bar in its informational mode. The VIP service opens it
// and calls Init; with VIP off it closes itself when shown. With a pad, left and right move
// between pages, up and down scroll a page's bonuses and the select button buys VIP time on the
// player's page; the arrow keys do the same, starting on the player's page. Each push of a
// direction moves one page, however long it is held.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"

class SnapList;
class VipLevelInfoElement;
class VipManager;
class VipProgressBarController;

class VipInfoScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<VipManager> vipManager{this};

  // Set from the template.
  Ref<VipProgressBarController> vipProgressBar;
  Ref<SceneObject> vipPagesRoot;
  std::string vipLevelInfoPagePrefab = "rewards/Element-VipLevelPage";
  Ref<SnapList> snapList;
  float vipPageNavigationScrollSpeed = 1.5f;

  // Builds one page per level (once) and shows the bar's values.
  void Init();
  const std::vector<Ref<VipLevelInfoElement>>& Pages() const { return vipPages_; }
  // The page of the player's level: index level - 1, the first below level 1.
  VipLevelInfoElement* CurrentPage() const;
  void SelectPage(VipLevelInfoElement* page);

  void Update() override;

 protected:
  void OnShow() override;
  void OnHide() override;
  void GamepadNavigationShown() override;

 private:
  VipLevelInfoElement* SelectedPage() const;
  // Sizes the list's view to the room the window gives it; true when it changed.
  bool FitPagesView();
  std::vector<Ref<VipLevelInfoElement>> vipPages_;
  Ref<VipLevelInfoElement> lastSelected_;
  // Whether the last frame's navigation already turned a page to either side.
  bool turnHeld_ = false;
  // The room the view was last fitted to (the list's parent's size), and the list's margins
  // from the template, which bound that room.
  glm::vec2 fittedRoom_{0, 0};
  glm::vec4 roomMargin_{0, 0, 0, 0};
  bool roomKnown_ = false;
};
