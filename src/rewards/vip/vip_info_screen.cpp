#include "rewards/vip/vip_info_screen.h"

#include <algorithm>
#include <cmath>

#include "core/device/system_tools.h"
#include "core/input/gamepad_input.h"
#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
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
    // The arrow keys walk the pages in level order, also to a page out of the list's view.
    for (size_t i = 0; i < vipPages_.size(); ++i) {
      UiSelectable* control = vipPages_[i]->Selectable();
      if (!control) continue;
      if (i > 0) control->nav_left = vipPages_[i - 1]->GameObject();
      if (i + 1 < vipPages_.size()) control->nav_right = vipPages_[i + 1]->GameObject();
    }
    if (!vipPages_.empty()) {
      SnapList* list = snapList.get();
      FitPagesView();
      list->Align(false);
      if (VipLevelInfoElement* current = CurrentPage())
        list->SnapToMinBound(current->GameObject()->GetComponent<UiRect>(),
                             SnapList::SelectType::SnapImmediate);
    }
  }
  vipProgressBar->Init(VipProgressBarController::Mode::Informational);
}

// The list snaps a page's left side to its view's left side, and stops where its content's
// end meets the view's side. Where pages of a fixed width would leave a part of a page in view
// at some stop, the view is made as wide as the pages that fit the room whole, less a little,
// and centred in the room. The list cuts its pages a little wider than its view, so that the
// chosen page's ring shows whole at the view's side; the page past the last whole one stands
// far enough out that its shadow stays out of the cut too, and at the end stop the first page
// still shows whole inside the cut. When every page fits the room, the view is the content and
// nothing scrolls.
bool VipInfoScreen::FitPagesView() {
  SnapList* list = snapList.get();
  UiRect* view = list ? list->GetComponent<UiRect>() : nullptr;
  UiRect* room = view ? view->ParentRect() : nullptr;
  UiLayout* layout = vipPagesRoot ? vipPagesRoot->GetComponent<UiLayout>() : nullptr;
  UiRect* page =
      vipPages_.empty() ? nullptr : vipPages_.front()->GameObject()->GetComponent<UiRect>();
  if (!view || !room || !layout || !page) return false;
  if (!roomKnown_) {
    roomMargin_ = view->margin;
    roomKnown_ = true;
  }
  if (UiCanvas* canvas = view->Canvas(); canvas && room->LocalRect().Width() <= 0)
    canvas->Rebuild();
  const glm::vec2 roomSize{room->LocalRect().Width(), room->LocalRect().Height()};
  if (roomSize == fittedRoom_ || roomSize.x <= 0) return false;
  fittedRoom_ = roomSize;
  // How far past the view's sides the pages are still drawn: the chosen page's ring.
  constexpr float kRingRoom = 10;
  const float width = page->size.x, gap = layout->gap;
  const float padding = layout->padding.x + layout->padding.z;
  // How far past the view the page after the last whole one starts.
  const float outOfView = kRingRoom + gap - layout->padding.z;
  const float free = roomSize.x - roomMargin_.x - roomMargin_.z;
  const auto count = static_cast<float>(vipPages_.size());
  const float content = count * width + (count - 1) * gap + padding;
  float fitted = content;
  if (content > free) {
    const float whole = std::max(1.0f, std::floor((free + outOfView) / (width + gap)));
    fitted = whole * (width + gap) - outOfView;
  }
  const float side = std::max(0.0f, (roomSize.x - fitted) / 2);
  view->SetMargin({side, roomMargin_.y, side, roomMargin_.w});
  const float height = roomSize.y - roomMargin_.y - roomMargin_.w;
  view->clip_box = {-fitted / 2 - kRingRoom, -height / 2, fitted / 2 + kRingRoom, height / 2};
  view->MarkLayoutDirty();
  if (UiCanvas* canvas = view->Canvas()) canvas->Rebuild();
  return true;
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
  // A window of another shape: the view is fitted again, and the chosen page snapped again.
  if (!vipPages_.empty() && FitPagesView()) {
    snapList->Align(false);
    VipLevelInfoElement* page = lastSelected_ ? lastSelected_.get() : CurrentPage();
    if (page)
      snapList->SnapToMinBound(page->GameObject()->GetComponent<UiRect>(),
                               SnapList::SelectType::SnapImmediate);
  }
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
