/*
 * Shows one child of a root at a time and slides between them with two tweens copied from a
 * template. Init builds the page list and both tweens once, and the page-changing methods run it
 * first, so they need not wait for Awake. GoToPage starts both tweens, and CurrentPage moves on
 * when OneFinished has counted the two; GoToPageImmediate cuts a running slide short and swaps at
 * once.
 */
#include "ui/layout/flip_page.h"

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "ui/animation/tweens.h"

REFLECT(FlipPage, Component, FIELD(pagesRoot), FIELD(animTemplate), FIELD(outCoordType),
        FIELD(InitFromCode), METHOD(GoToPageImmediate));

void FlipPage::Awake() {
  if (!InitFromCode) Init(0);
}

void FlipPage::Init(int startPage) {
  if (initialized_) return;
  initialized_ = true;
  AutoPosition* tpl = animTemplate.get();
  if (tpl) {
    center_ = tpl->to;
    inSide_ = tpl->from;
  }
  // A page leaves on the side it enters from or on the mirrored one: with the centre at 100 and
  // the entry at 900, the mirrored exit is 2 * 100 - 900 = -700.
  outSide_ = outCoordType == OutOfScreenCoord::SameAsIn ? inSide_ : 2.0f * center_ - inSide_;
  CurrentPage = startPage;

  Pages.clear();
  if (SceneObject* root = pagesRoot.get()) {
    for (const Ptr<SceneObject>& child : root->Children()) {
      if (child->Name().find("-pages-swap-skip") != std::string::npos) continue;
      // A child without a UiRect still takes a page number, so entries are tested for null before
      // their objects are switched on or off.
      Pages.emplace_back(child->GetComponent<UiRect>());
    }
  }

  auto made = [this, tpl] {
    AutoPosition* a = GameObject()->AddComponent<AutoPosition>().get();
    if (tpl) a->CopyProps(*tpl);
    a->runOnStart = false;  // the pages play them
    return a;
  };
  moveInScreen_ = made();
  moveOutOfScreen_ = made();
  if (tpl) Destroy(tpl);
  animTemplate = nullptr;

  for (int i = 0; i < Count(); ++i) {
    UiRect* page = Pages[size_t(i)].get();
    if (!page) continue;
    page->GameObject()->SetActive(i == CurrentPage);
    if (i == CurrentPage) page->SetPos(center_);
  }
}

void FlipPage::GoToPage(int index, Callback<> onFinish) {
  // If this call is the one that builds the pages, a valid index is already the current page, and
  // the next line returns without a slide.
  Init(index);
  if (index < 0 || index >= Count() || index == CurrentPage || Animating) return;
  const int offset = index - CurrentPage;
  const int oldPage = CurrentPage;
  UiRect* target = Pages[size_t(index)].get();
  UiRect* current =
      CurrentPage >= 0 && CurrentPage < Count() ? Pages[size_t(CurrentPage)].get() : nullptr;
  if (target) target->GameObject()->SetActive(true);
  moveOutOfScreen_->Init(current, center_, outSide_);
  moveInScreen_->Init(target, inSide_, center_);
  Animating = true;
  finishCount_ = 0;
  incoming_ = index;
  auto counted = [this, offset, oldPage, onFinish] { OneFinished(offset, oldPage, onFinish); };
  moveOutOfScreen_->Play({{this, counted}});
  moveInScreen_->Play({{this, counted}});
}

void FlipPage::OneFinished(int offset, int oldPage, Callback<> onFinish) {
  // Both tweens report here in either order; the page change is committed by the second.
  if (++finishCount_ < 2) return;
  if (oldPage >= 0 && oldPage < Count()) {
    if (UiRect* old = Pages[size_t(oldPage)].get()) old->GameObject()->SetActive(false);
  }
  // Cleared before the callback fires, so that the callback can itself start the next slide.
  Animating = false;
  finishCount_ = 0;
  CurrentPage += offset;
  if (onFinish) onFinish.Fire();
}

void FlipPage::GoToPageImmediate(int index) {
  Init(index);
  if (index < 0 || index >= Count()) {
    Log::Warning("FlipPage.GoToPageImmediate: no page " + std::to_string(index) + " of " +
                 std::to_string(Count()));
    return;
  }
  if (Animating) {
    moveInScreen_->Cancel(true);
    moveOutOfScreen_->Cancel(true);
    Animating = false;
    finishCount_ = 0;
    // The page that was sliding in goes away unless it is the one asked for: else two pages
    // would stand at the centre.
    if (incoming_ != index && incoming_ >= 0 && incoming_ < Count()) {
      if (UiRect* in = Pages[size_t(incoming_)].get()) in->GameObject()->SetActive(false);
    }
  }
  if (index != CurrentPage) {
    if (CurrentPage >= 0 && CurrentPage < Count()) {
      if (UiRect* old = Pages[size_t(CurrentPage)].get()) old->GameObject()->SetActive(false);
    }
    CurrentPage = index;
  }
  // Done for the current page too, since a slide cut short can leave it away from the centre.
  if (UiRect* page = Pages[size_t(index)].get()) {
    page->GameObject()->SetActive(true);
    page->SetPos(center_);
  }
}
