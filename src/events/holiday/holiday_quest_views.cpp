/*
 * Runs the hiding places of a holiday quest, where a button appears for a limited time and a tap
 * on it is reported to the holiday service. In Start a node asks the service whether it may
 * appear, creates the button under itself and shows it; WaitDelay hides it again when the time is
 * up. The button hands its tap up to the node, which calls the service, and the callbacks switch
 * the button to progress or finished. The clicked_ flag keeps the timeout from removing a node
 * that was tapped.
 */
#include "events/holiday/holiday_quest_views.h"

#include <algorithm>

#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/holiday_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/Price.h"

REFLECT(HolidayQuestButton, Component, FIELD(Button), OPTIONAL(planimator), FIELD(foundCount),
        FIELD(inProgressRoot), FIELD(finishedRoot), FIELD(character), FIELD(collectibles),
        METHOD(OnTapped));
REFLECT(HolidayQuestNode, Component, FIELD(NodeTag), FIELD(show), FIELD(hide));

// --- the button ----------------------------------------------------------------------------

void HolidayQuestButton::OnTapped() {
  // The node creates the button under its own object, so the node component is looked for on the
  // parent.
  SceneObject* parent = GameObject()->Parent();
  if (auto* node = parent ? parent->GetComponent<HolidayQuestNode>() : nullptr) node->OnTapped();
}

void HolidayQuestButton::Init() {
  HolidayManager* holidays = holidayManager.get();
  SpriteManager* sprites = spriteManager.get();
  const auto holiday = holidays ? holidays->CurrentHoliday() : std::nullopt;
  // Without a current holiday the template's own pictures stay.
  if (!holiday || !sprites) return;
  if (UiPicture* picture = character.get())
    if (Ptr<UiSprite> sprite = sprites->GetHolidayCharacter(*holiday)) sprite->ApplyTo(picture);
  Ptr<UiSprite> sprite = sprites->GetHolidayCollectible(*holiday);
  if (!sprite || !collectibles) return;
  // Walks the whole subtree with an explicit stack, so the root and every nested picture get the
  // same collectible sprite.
  std::vector<SceneObject*> pending{collectibles.get()};
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    if (auto* picture = o->GetComponent<UiPicture>()) sprite->ApplyTo(picture);
    for (const Ptr<SceneObject>& child : o->Children()) pending.push_back(child.get());
  }
}

void HolidayQuestButton::ShowProgress(int32_t found, int32_t total) {
  foundCount->SetText(Format("{0}/{1}", found, total));
  inProgressRoot->SetActive(true);
  finishedRoot->SetActive(false);
  HideAndDestroyNode();
}

void HolidayQuestButton::ShowFinished(const Ptr<wire::Price>&) {
  inProgressRoot->SetActive(false);
  finishedRoot->SetActive(true);
  HideAndDestroyNode();
}

// Takes down the parent, which is the whole hiding place and not just the button. With a "hide"
// state the destruction waits for the animation's callback, otherwise it happens at once. The
// callback checks its reference because the node may be gone by then.
void HolidayQuestButton::HideAndDestroyNode() {
  Ref<SceneObject> node = GameObject() ? GameObject()->Parent() : nullptr;
  auto destroy = [node] {
    if (node) Destroy(node.get());
  };
  if (Planimator* animator = planimator.get(); animator && animator->ContainsState("hide")) {
    animator->Play("hide", {{this, destroy}});
    return;
  }
  destroy();
}

// --- the hiding place ----------------------------------------------------------------------

float HolidayQuestNode::VisibleSeconds(int32_t found, int32_t total) {
  // The last node of a quest of one is also its first: it stays the longest.
  float t = total > 1 ? static_cast<float>(found) / static_cast<float>(total - 1) : 0.0f;
  if (t < 0) t = 0;
  t = std::min(t, 1.0f);
  // With 5 nodes in total, 0 found gives maxWaitTime, 2 found give t = 2 / 4 = 0.5, halfway
  // between the two limits, and 4 found give minWaitTime.
  return maxWaitTime - (maxWaitTime - minWaitTime) * t;
}

Planimator* HolidayQuestNode::Animator() const {
  return GameObject() ? GameObject()->GetComponent<Planimator>() : nullptr;
}

// Puts the node into the first frame of its show animation, so it does not appear in another pose
// before Start plays it.
void HolidayQuestNode::Awake() {
  if (Planimator* animator = Animator(); animator && animator->ContainsState(show))
    animator->Sample01(show, 0);
}

void HolidayQuestNode::Start() {
  // After every object of the screen woke: the lobby initialises the holiday service then.
  HolidayManager* holidays = holidayManager.get();
  if (!holidays || !holidays->CanShowNode(NodeTag)) {
    Destroy(GameObject());
    return;
  }
  auto assets = DependencyInjector::Resolve<UIAssetManager>();
  button_ =
      assets->InstantiatePrefab<HolidayQuestButton>(HolidayQuestButton::kTemplate, GameObject());
  if (!button_) {
    Destroy(GameObject());
    return;
  }
  button_->Init();
  // Reported only once the button exists, so a node whose prefab failed to load is not counted as
  // shown.
  holidays->NodeWasShown(NodeTag);
  OnEnable();
}

// Does nothing until Start has made the button; Start then calls it by hand. Later enables replay
// the show animation.
void HolidayQuestNode::OnEnable() {
  if (!button_) return;
  Planimator* animator = Animator();
  if (animator && animator->ContainsState(show)) {
    animator->Play(show, {{this, &HolidayQuestNode::OnShown}});
    return;
  }
  OnShown();
}

void HolidayQuestNode::OnDisable() {
  // A hiding place the player moved away from is used up. One on a page that was put away
  // before it ever showed (the lobby's pages start hidden but one) waits for its page.
  if (button_ && GameObject()) Destroy(GameObject());
}

void HolidayQuestNode::OnShown() {
  if (clicked_ || waiting_ || !holidayManager) return;
  // Set once and never cleared here, so a replayed show animation does not start a second
  // countdown.
  waiting_ = true;
  StartRoutine(
      WaitDelay(VisibleSeconds(holidayManager->FinishedNodes(), holidayManager->TotalNodes())));
}

Routine HolidayQuestNode::WaitDelay(float seconds) {
  co_await Seconds{seconds};
  // A tap during the wait leaves the node's removal to the callbacks set up in OnTapped.
  if (clicked_) co_return;
  Planimator* animator = Animator();
  Ref<SceneObject> node = GameObject();
  auto destroy = [node] {
    if (node) Destroy(node.get());
  };
  if (animator && animator->ContainsState(hide)) {
    animator->Play(hide, {{this, destroy}});
    co_return;
  }
  destroy();
}

void HolidayQuestNode::OnTapped() {
  if (clicked_ || !button_ || !holidayManager) return;
  // Set before the service is called, so a repeated tap is ignored and a pending WaitDelay ends
  // without hiding the node.
  clicked_ = true;
  if (UiButton* tap = button_->Button.get()) tap->SetInteractable(false);
  if (Planimator* animator = Animator()) animator->Stop();
  Ref<HolidayQuestButton> button = button_;
  Ref<SceneObject> node = GameObject();
  // The callbacks may run after the screen has changed, so each holds a reference and checks it
  // before use. The first two end in the button's own hide and destroy step; the last removes the
  // node directly, with no animation.
  holidayManager->OnNodeClicked(NodeTag,
                                {{this,
                                  [button](int32_t found, int32_t total) {
                                    if (button) button->ShowProgress(found, total);
                                  }}},
                                {{this,
                                  [button](Ptr<wire::Price> award) {
                                    if (button) button->ShowFinished(award);
                                  }}},
                                {{this, [node] {
                                    if (node) Destroy(node.get());
                                  }}});
}
