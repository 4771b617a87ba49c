#include "rewards/vip/vip_info_screen.h"

#include <algorithm>

#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "rewards/vip/vip_level_info_element.h"
#include "rewards/vip/vip_manager.h"
#include "rewards/vip/vip_progress_bar_controller.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/ui_manager.h"
#include "wire/VipLevelConfig.h"

REFLECT(VipInfoScreen, PlanimatedScreen, FIELD(vipProgressBar), FIELD(vipPagesRoot),
        FIELD(vipLevelInfoPagePrefab), FIELD(snapList), FIELD(vipPageNavigationScrollSpeed));

void VipInfoScreen::Init() {
  DependencyInjector::InjectObject(*this);
  if (vipPages_.empty() && vipManager) {
    Ptr<Template> page = Resources::LoadTemplate(vipLevelInfoPagePrefab);
    if (!page) Log::Error("there is no VIP page template " + vipLevelInfoPagePrefab);
    for (int32_t level = 1; page && level <= vipManager->VipConfigLevelsCount(); ++level) {
      Ptr<SceneObject> o = page->Instantiate(vipPagesRoot.get());
      auto* element = o ? o->GetComponent<VipLevelInfoElement>() : nullptr;
      if (!element) continue;
      o->SetName("Page-" + std::to_string(level));
      element->Init(vipManager->GetVipLevelConfig(level), snapList.get());
      vipPages_.emplace_back(element);
    }
    if (!vipPages_.empty()) {
      SnapList* list = snapList.get();
      list->Align(false);
      if (VipLevelInfoElement* current = CurrentPage())
        list->SnapToMinBound(current->GameObject()->GetComponent<UiRect>(),
                             SnapList::SelectType::SnapImmediate);
    }
  }
  vipProgressBar->Init(VipProgressBarController::Mode::Informational);
}

VipLevelInfoElement* VipInfoScreen::CurrentPage() const {
  if (vipPages_.empty() || !vipManager) return nullptr;
  int32_t index = std::max(vipManager->CurrentVipLevel() - 1, 0);
  index = std::min(index, static_cast<int32_t>(vipPages_.size()) - 1);
  return vipPages_[index].get();
}

void VipInfoScreen::OnShow() {
  if (!vipManager || !vipManager->IsVipConfigActive()) {
    CloseScreen();
    return;
  }
  // Opened by name (the store's tile) rather than by the VIP service: build it now.
  if (vipPages_.empty()) Init();
  for (const auto& page : vipPages_)
    if (page) page->UpdateView();
  // The keys start on the player's page, as a pad does, rather than on the top bar.
  if (VipLevelInfoElement* current = CurrentPage())
    if (UiSelectable* control = current->Selectable()) SelectedItem = control->GameObject();
}

void VipInfoScreen::OnHide() {
  if (uiManager)
    if (CanvasInputModule* input = uiManager->InputModule()) input->SetSelected(nullptr);
}

void VipInfoScreen::GamepadNavigationShown() {
  if (systemTools && systemTools->IsGamepadPresent()) SelectPage(CurrentPage());
  PlanimatedScreen::GamepadNavigationShown();
}

VipLevelInfoElement* VipInfoScreen::SelectedPage() const {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* chosen = input ? input->Selected() : nullptr;
  if (!chosen) return nullptr;
  for (const auto& page : vipPages_)
    if (page && page->Selectable() && page->Selectable()->GameObject() == chosen) return page.get();
  return nullptr;
}

void VipInfoScreen::SelectPage(VipLevelInfoElement* page) {
  if (!page) return;
  snapList->SnapToMinBound(page->GameObject()->GetComponent<UiRect>(),
                           SnapList::SelectType::SnapImmediate);
  if (UiSelectable* control = page->Selectable()) {
    SelectedItem = control->GameObject();
    if (uiManager)
      if (CanvasInputModule* input = uiManager->InputModule())
        input->SetSelected(control->GameObject());
  }
  lastSelected_ = page;
  page->UpdateView();
}

void VipInfoScreen::Update() {
  if (!uiManager || !uiManager->IsInputEnabled() || !Shown()) return;
  // Keys move the choice between pages themselves: the list follows it.
  // Half a unit of the stick's travel turns a page; less scrolls the page's bonuses.
  constexpr float c = 0.5f;
  const glm::vec2 move = GamepadInput::UINavigation();
  const bool turning = std::abs(move.x) >= c;
  const bool newTurn = turning && !turnHeld_;
  turnHeld_ = turning;
  if (VipLevelInfoElement* chosen = SelectedPage(); chosen && chosen != lastSelected_.get()) {
    // The input module has already moved the choice for this push: follow it, once.
    lastSelected_ = chosen;
    SelectPage(chosen);
    return;
  }
  if (InputWrapper::UISelect()) {
    if (VipLevelInfoElement* page = SelectedPage()) page->PressActivateVipStatus();
    return;
  }
  if (move.x * move.x + move.y * move.y < 1e-10f) return;
  VipLevelInfoElement* page = SelectedPage();
  if (!page) {
    if (newTurn || !turning) SelectPage(CurrentPage());
    return;
  }
  auto at = std::find_if(vipPages_.begin(), vipPages_.end(),
                         [&](const Ref<VipLevelInfoElement>& p) { return p.get() == page; });
  if (turning) {
    if (!newTurn) return;
    if (move.x > 0 && at + 1 != vipPages_.end()) SelectPage((at + 1)->get());
    if (move.x < 0 && at != vipPages_.begin()) SelectPage((at - 1)->get());
  } else if (std::abs(move.y) >= c) {
    page->ScrollPage(move.y * static_cast<float>(Time::unscaledDeltaTime()) *
                     vipPageNavigationScrollSpeed);
  }
}
