/*
 * Fills one level's page in two parts: a fixed part written by Init from the level config, and a
 * status part that UpdateView recomputes from the VIP manager. Init stores the config first,
 * because the level number, the art, the rewards and the mode are all read from it. UpdateView may
 * run again at any time: the screen calls it when it is shown and when a page is selected, and the
 * page itself passes it to the timer and to the purchase popup. The player's level is not kept
 * here but asked for on each call.
 */
#include "rewards/vip/vip_level_info_element.h"

#include <algorithm>

#include "core/device/system_tools.h"
#include "core/extensions/object_extensions.h"
#include "core/input/gamepad_input.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_tile.h"
#include "rewards/views/reward_views.h"
#include "rewards/vip/vip_manager.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/products/product_tile_subscription.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/snap_list.h"
#include "ui/layout/enclosed_scroll.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/rtl_string_processor.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/timer.h"
#include "wire/Prize.h"
#include "wire/Variant.h"
#include "wire/VipBonus.h"
#include "wire/VipLevelConfig.h"

REFLECT(VipLevelInfoElement, Component, FIELD(title), FIELD(levelNumber), FIELD(vipPoints),
        FIELD(levelGraphics1), FIELD(levelGraphics2), FIELD(graphics1Variance),
        FIELD(graphics2Variance), FIELD(oneTimeRewardsRoot), FIELD(descriptionGO),
        FIELD(descriptionEnclosedScroll), FIELD(activeStatusDescriptionRoot),
        FIELD(activeStatusDescriptionText), FIELD(activeStatusDescriptionTimer),
        FIELD(activeStatusButtonRoot), FIELD(activeStatusGamepadIconRoot), FIELD(activePlanimator),
        FIELD(inactiveTintGO), FIELD(selectable), METHOD(OnActivateVipStatusPressed));

namespace {

constexpr size_t kMaxRewardsShown = 3;

// An unset reference is skipped, so a template may leave such an object out.
void SetActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* x = o.get()) x->SetActive(active);
}

// The search goes on behind the inserted text, so a value that contains the placeholder itself is
// not replaced again. The placeholder must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A bonus's description with its values put in: "{1}" the first, "{2}" the second; an unset
// value puts in nothing.
std::string Describe(const Ptr<wire::Variant>& text, const wire::VipBonus& bonus) {
  std::string out = text ? LocalizationExtensions::ParseServerLocalization(text) : "";
  ReplaceAll(out, "{1}", bonus.HasValue() ? std::to_string(bonus.Value()) : "");
  ReplaceAll(out, "{2}", bonus.HasValue2() ? std::to_string(bonus.Value2()) : "");
  const Language language = Options::GetLanguage();
  // Reversed last, once the values are in: the placeholders are looked for in the text's original
  // order.
  if (IsRightToLeft(language)) out = RTLStringProcessor::ReverseRTLString(out, language);
  return out;
}

}  // namespace

// With three names in the first set and two in the second, level 5 has index 4 and takes first[1]
// and second[1]; level 7 has index 6 and is back at first[0] and second[0]. Level 0 or less is
// drawn as level 1. An empty set gives two empty names, which also keeps the remainders from
// dividing by zero.
std::pair<std::string, std::string> VipLevelInfoElement::LevelArt(
    int32_t level, const std::vector<std::string>& first, const std::vector<std::string>& second) {
  if (first.empty() || second.empty()) return {};
  int32_t n = static_cast<int32_t>(first.size()), m = static_cast<int32_t>(second.size());
  int32_t index = std::max(level - 1, 0);
  return {first[index % n], second[(index / n) % m]};
}

int32_t VipLevelInfoElement::Level() const {
  return levelConfig_ ? levelConfig_->Level() : 0;
}

// Without a VIP manager the player counts as level 0, so the page of any real level is NotReached.
VipLevelInfoElement::ViewMode VipLevelInfoElement::Mode() const {
  int32_t current = vipManager ? vipManager->CurrentVipLevel() : 0;
  if (current < Level()) return ViewMode::NotReached;
  if (current > Level()) return ViewMode::Passed;
  return ViewMode::Current;
}

std::string VipLevelInfoElement::GetHelpIcon() {
  return GamepadInput::GetSpriteName(GamepadInput::Button::LeftStick);
}

// Call it once per page: the bonus rows are added to those already there. Injection comes first
// because the fill needs the rewards manager, and the scroll is set up last, when its rows exist.
void VipLevelInfoElement::Init(Ptr<wire::VipLevelConfig> levelConfig, SnapList* parentSnapList) {
  DependencyInjector::InjectObject(*this);
  levelConfig_ = std::move(levelConfig);
  FillStatic();
  UpdateView();
  descriptionEnclosedScroll->parentSnapList = parentSnapList;
  descriptionEnclosedScroll->Init();
}

void VipLevelInfoElement::FillStatic() {
  title->SetText("");
  levelNumber->SetText(std::to_string(Level()));
  vipPoints->SetText(std::to_string(levelConfig_ ? levelConfig_->VipPoints() : 0));
  auto [art1, art2] = LevelArt(Level(), graphics1Variance, graphics2Variance);
  // An empty name leaves the template's picture in place.
  if (!art1.empty()) levelGraphics1->SetPicture(art1);
  if (!art2.empty()) levelGraphics2->SetPicture(art2);
  FillRewards();
  FillBonuses();
}

void VipLevelInfoElement::FillRewards() {
  SceneObject* root = oneTimeRewardsRoot.get();
  if (!root) return;
  bool hasPrize = levelConfig_ && levelConfig_->Prize();
  root->SetActive(hasPrize);
  if (!hasPrize || !rewardsManager) return;
  TransformExtensions::DestroyEachChild(root);
  PrizeExtention::ExtractPrizeConfig config;
  config.DefaultShouldGroup = true;
  std::vector<BigRewardController*> views =
      rewardsManager->SpawnCompactRewards(levelConfig_->Prize(), root, &config);
  // The limit goes by position, and null views use up places: of {a, null, b, c} the last is
  // destroyed and two are kept. With none kept the whole block is hidden.
  size_t kept = 0;
  for (size_t i = 0; i < views.size(); ++i) {
    if (!views[i]) continue;
    if (i >= kMaxRewardsShown)
      Destroy(views[i]->GameObject());
    else
      ++kept;
  }
  root->SetActive(kept > 0);
}

void VipLevelInfoElement::FillBonuses() {
  SceneObject* row = descriptionGO.get();
  if (!row) return;
  // The row serves as the pattern for the copies. It is switched on while they are made, so that
  // they start visible, and hidden again at the end.
  row->SetActive(true);
  if (levelConfig_ && levelConfig_->Bonuses()) {
    for (const auto& bonus : *levelConfig_->Bonuses()) {
      if (!bonus) continue;
      Ptr<SceneObject> copy = Instantiate(*row, row->Parent());
      if (SceneObject* o = copy->Find("Text-point"))
        if (auto* t = o->GetComponent<UiText>()) t->SetText(Describe(bonus->Description(), *bonus));
      if (SceneObject* o = copy->Find("Text-count"))
        if (auto* t = o->GetComponent<UiText>())
          t->SetText(Describe(bonus->Description2(), *bonus));
    }
  }
  row->SetActive(false);
}

void VipLevelInfoElement::UpdateView() {
  if (!vipManager) return;
  ViewMode mode = Mode();
  int32_t current = vipManager->CurrentVipLevel();
  // A player at level 0 has no page of their own, so page 1 stays untinted for them while page 2
  // and up are tinted. At level 3 only page 3 is clear.
  bool tinted = mode != ViewMode::Current && !(Level() == 1 && current == 0);
  SetActive(inactiveTintGO, tinted);
  // Everything about the status is switched off first; the branches below turn on just what
  // applies, so nothing is left over from an earlier state.
  SetActive(activeStatusDescriptionRoot, false);
  activeStatusDescriptionTimer->StopAndClear();
  SetActive(activeStatusButtonRoot, false);
  SetActive(activeStatusGamepadIconRoot, false);
  if (mode == ViewMode::Current) {
    bool buttonShown = current >= 1 && !vipManager->IsVipStatusFree();
    SetActive(activeStatusButtonRoot, buttonShown);
    // The icon depends on the selection at this moment, so the selection has to be set before this
    // method runs, as the screen's SelectPage does.
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    bool chosen = input && input->Selected() == selectable->GameObject();
    SetActive(activeStatusGamepadIconRoot,
              buttonShown && chosen && systemTools && systemTools->IsGamepadPresent());
    // An inactive status shows the text, an active one that is not free shows the countdown, and
    // an active free one shows neither.
    if (!vipManager->IsVipStatusActive()) {
      SetActive(activeStatusDescriptionRoot, true);
      activeStatusDescriptionText->GameObject()->SetActive(true);
      activeStatusDescriptionTimer->GameObject()->SetActive(false);
    } else if (!vipManager->IsVipStatusFree()) {
      SetActive(activeStatusDescriptionRoot, true);
      activeStatusDescriptionText->GameObject()->SetActive(false);
      activeStatusDescriptionTimer->GameObject()->SetActive(true);
      // The callback runs this method again, which changes to the text once the status is no
      // longer active.
      activeStatusDescriptionTimer->Init(
          static_cast<int32_t>(vipManager->GetVipStatusActiveIntervalEnds()),
          {{this, [this] { UpdateView(); }}}, "", "");
    }
  }
  // This goes by the mode alone, so page 1 of a level 0 player plays the not-selectable state
  // although it has no tint.
  if (mode != ViewMode::Current)
    activePlanimator->Play("StatusNotSelectable");
  else
    activePlanimator->Play(vipManager->IsVipStatusActive() ? "StatusActive" : "StatusNotActive");
}

void VipLevelInfoElement::OnActivateVipStatusPressed() {
  if (!vipManager || vipManager->CurrentVipLevel() == 0) return;
  if (!uiManager) return;
  // A purchase may have changed the status, so the page is refreshed when the popup closes.
  if (ProductListPopupScreen* popup = ProductListVipTime::Open(*uiManager))
    popup->OnClosed += {this, [this] { UpdateView(); }};
}

// The button's visibility is the condition here: on another level's page, or with a free status,
// UpdateView has hidden it and the press does nothing.
void VipLevelInfoElement::PressActivateVipStatus() {
  SceneObject* o = activeStatusButtonRoot.get();
  if (!o || !o->ActiveInHierarchy()) return;
  // Pressed as a click presses it, so that the method the template binds runs too.
  if (auto* b = o->GetComponent<UiButton>()) b->Press();
}

// The position is a share of the scroll range from 0 to 1, so 0.9 moved by 0.3 stops at 1.
void VipLevelInfoElement::ScrollPage(float deltaPositionY) {
  descriptionEnclosedScroll->SetVerticalNormalizedPosition(std::clamp(
      descriptionEnclosedScroll->VerticalNormalizedPosition() + deltaPositionY, 0.0f, 1.0f));
}
