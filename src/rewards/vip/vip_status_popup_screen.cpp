/*
 * Shows one VIP level at a time and steps through a range of them, or announces an activated VIP
 * status. Init stores the mode and range and fills the view; taps, the back button and continue
 * keys end in OnPressed. In level mode an accepted press collects the shown level's prize and
 * raises the level. UpdateView reads that level, so the raise has to come before the hide that
 * refreshes the view.
 */
#include "rewards/vip/vip_status_popup_screen.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_level_info_element.h"
#include "rewards/vip/vip_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer.h"
#include "wire/Prize.h"

REFLECT(VipStatusPopupScreen, PlanimatedScreen, FIELD(levelGraphics1), FIELD(levelGraphics2),
        FIELD(graphics1Variance), FIELD(graphics2Variance), FIELD(levelText),
        FIELD(descriptionText), FIELD(statusRoot), FIELD(statusTimer), METHOD(OnPressed));

void VipStatusPopupScreen::OnAwake() {
  DependencyInjector::InjectObject(*this);
}

void VipStatusPopupScreen::Init(PopupMode popupMode, int32_t startVipLevel, int32_t endVipLevel) {
  popupMode_ = popupMode;
  currVipLevel_ = startVipLevel;
  endVipLevel_ = endVipLevel;
  UpdateView();
}

void VipStatusPopupScreen::OnShow() {
  if (!vipManager || !vipManager->IsVipConfigActive()) CloseScreen();
}

void VipStatusPopupScreen::UpdateView() {
  levelText->SetText(std::to_string(currVipLevel_));
  auto [art1, art2] =
      VipLevelInfoElement::LevelArt(currVipLevel_, graphics1Variance, graphics2Variance);
  // Empty art leaves the picture as it was, so a level without art keeps the image set before.
  if (!art1.empty()) levelGraphics1->SetPicture(art1);
  if (!art2.empty()) levelGraphics2->SetPicture(art2);
  descriptionText->SetText(
      Localize(IsNewVipLevelMode() ? "labelNewVipLevel" : "labelVipStatusActivated"));
  // The countdown needs level mode and a running VIP status that is not free; otherwise the timer
  // is stopped as well as hidden.
  bool timed = IsNewVipLevelMode() && vipManager && vipManager->IsVipStatusActiveNotFree();
  statusRoot->SetActive(timed);
  if (timed)
    statusTimer->Init(static_cast<int32_t>(vipManager->GetVipStatusActiveIntervalEnds()), {}, "",
                      "");
  else
    statusTimer->StopAndClear();
}

void VipStatusPopupScreen::Update() {
  UIManager* ui = uiManager.get();
  if (!ui || !Shown() || ui->ActiveScreen() != this || !ui->IsInputEnabled()) return;
  if (CanvasInputModule* input = ui->InputModule(); input && input->ContinueReleased()) OnPressed();
}

void VipStatusPopupScreen::OnPressed() {
  // The frame check keeps one key press that arrives by two routes from collecting two levels.
  if (Animating() || pressedFrame_ == Time::frameCount()) return;
  pressedFrame_ = Time::frameCount();
  if (!IsNewVipLevelMode()) {
    CloseScreen();
    return;
  }
  Ptr<wire::Prize> prize = vipManager ? vipManager->CollectPrize(currVipLevel_) : nullptr;
  auto rewards = prize ? PrizeExtention::ToRewardPrizes(prize, nullptr) : nullptr;
  ++currVipLevel_;
  // With levels 3 to 4, the first press collects 3 and leaves 4, which is not last; the second
  // collects 4 and leaves 5, past the end.
  bool last = currVipLevel_ > endVipLevel_;
  if (rewards && !rewards->empty() && uiManager) {
    if (auto* popup = uiManager->Open<MultiRewardPopupScreen>()) {
      popup->Init(Localize("labelVipRewardPopupHeader"), Localize("labelVipRewardPopupBody"),
                  rewards, false);
      if (last) popup->OnClosed += {this, [this] { CloseScreen(); }};
      return;
    }
  }
  HideScreen({{this, [this, last] {
                 if (last)
                   CloseScreen();
                 else
                   ShowScreen();
               }}});
}
