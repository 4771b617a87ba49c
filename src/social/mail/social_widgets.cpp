/*
 * Runs the strip of widget banners with its row of pointers. SocialWidgets::Init builds a banner
 * and a pointer for each usable widget mail and hands the banners to WidgetsScroller, which turns
 * them by timer or by drag. Both ways end in SnapTo, which centres the banner of `current_` and
 * raises Swiped, and SocialWidgets then moves the pointer mark. To go round without an end, the
 * scroller reorders the banners' scene objects, while `views_` keeps its order so that its indices
 * go on matching the pointers.
 */
#include "social/mail/social_widgets.h"

#include <cmath>
#include <limits>

#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_focus_look.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "social/mail/mail_view.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/widgets/scroll_helper.h"
#include "wire/InternalMail.h"
#include "wire/InternalMailType.h"

REFLECT(SocialWidgetView, Component, FIELD(rect), FIELD(background), FIELD(icon),
        FIELD(headerLabel), FIELD(bodyLabel), METHOD(Select));
REFLECT(WidgetPointer, Component, FIELD(button), FIELD(pointerImage), FIELD(defaultColor),
        FIELD(selectedColor), METHOD(Select));
REFLECT(WidgetsScroller, UiEventHandler, FIELD(scrollRect), FIELD(timeToAutoSwipe));
REFLECT(SocialWidgets, Component, FIELD(widgetsScroller), FIELD(widgetsView),
        FIELD(socialWidgetParent), FIELD(widgetPointerParent), FIELD(socialWidgetTemplate),
        FIELD(widgetPointerTemplate));

namespace {

constexpr const char* kAtlas = "Main";

}  // namespace

// --- WidgetPointer ---

void WidgetPointer::SetSelectableView() {
  pointerImage->SetColor(selectedColor);
}

void WidgetPointer::SetUnselectableView() {
  pointerImage->SetColor(defaultColor);
}

// --- WidgetsScroller ---

void WidgetsScroller::Init(std::vector<Ref<SocialWidgetView>> views) {
  views_ = std::move(views);
  current_ = 0;
  timer_ = 0;
  // One banner leaves nothing to shift to; the shift is then unused.
  shift_ = views_.size() > 1 ? 1.f / static_cast<float>(views_.size() - 1) : 0.f;
}

bool WidgetsScroller::CanSwipe() const {
  // While a snap runs, neither the timer nor a finger may start another, and a single banner has
  // nowhere to go.
  return !isAutoSwiping_ && views_.size() >= 2;
}

void WidgetsScroller::Update() {
  if (!canAutoSwipe_ || !CanSwipe()) return;
  // A banner the keys' ring stands on holds the strip, as a finger on it does: turning would
  // carry the ring out of the strip with it.
  const UiEventSystem* events = UiEventSystem::Current();
  // The selected object counts only while the focus look is shown; otherwise the strip goes on
  // turning.
  const SceneObject* chosen = events && UiFocusLook::Shown() ? events->Selected() : nullptr;
  for (const Ref<SocialWidgetView>& view : views_) {
    if (chosen && view && view->GameObject() == chosen) {
      // Held at zero, so the banner gets its full time again once the keys leave it.
      timer_ = 0;
      return;
    }
  }
  Runtime* rt = Runtime::Current();
  // Without a runtime no time passes, and the strip stays still.
  timer_ += rt ? static_cast<float>(rt->DeltaTime()) : 0.f;
  if (timer_ >= timeToAutoSwipe) SwipeNext();
}

void WidgetsScroller::SwipeNext() {
  if (!CanSwipe()) return;
  const int n = static_cast<int>(views_.size());
  int next = current_ + 1;
  // The index wraps round: with three banners it runs 0, 1, 2, 0.
  if (next >= n) next = 0;
  if (next < 0) next = n - 1;
  current_ = next;
  StartRoutine(SnapTo(next));
}

// Scrolls to one banner and then prepares the strip for going on in either direction.
// `isAutoSwiping_` stays set across the waits, which makes CanSwipe refuse until the end. A
// missing scroll or banner skips the scrolling and the event, but the timer and the flag are still
// reset, so the strip is not left blocked.
Routine WidgetsScroller::SnapTo(int index) {
  isAutoSwiping_ = true;
  co_await EndOfFrame{};
  UiScrollRect* scroll = scrollRect.get();
  SocialWidgetView* view =
      index >= 0 && index < static_cast<int>(views_.size()) ? views_[index].get() : nullptr;
  UiRect* target = view ? view->GetComponent<UiRect>() : nullptr;
  if (scroll && target) {
    // The callback writes to this local by reference, so the routine has to wait for it before
    // going on.
    bool ended = false;
    ScrollHelper::ScrollToCenterSmooth(*scroll, *target, *this,
                                       {{this, [&ended] { ended = true; }}});
    co_await WaitUntil{[&ended] { return ended; }};
    // `current_` was set before the routine started, so listeners can already read the new index
    // here.
    Swiped.Fire();
    // Read once, before any reordering. With two banners, moving the first to the end sets the
    // position from 1 to 0, and a second reading would move it straight back.
    const float x = scroll->NormalizedPosition().x;
    if (x > 0.99f)
      MoveFirstToEnd();
    else if (x < 0.01f)
      MoveLastToFront();
  }
  timer_ = 0;
  isAutoSwiping_ = false;
}

// Puts the first banner behind the last and shifts the position by one step, so that the same
// banner stays in view. With four banners the step is 1/3: the last one, seen at 1, becomes the
// third and is seen at 2/3.
void WidgetsScroller::MoveFirstToEnd() {
  UiScrollRect* scroll = scrollRect.get();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  if (!content || content->GameObject()->Children().empty()) return;
  SceneObject* first = content->GameObject()->Children().front().get();
  first->SetSiblingIndex(static_cast<int>(content->GameObject()->Children().size()) - 1);
  scroll->SetNormalizedPosition({1 - shift_, scroll->NormalizedPosition().y});
}

// The mirror of MoveFirstToEnd: with four banners the first one, seen at 0, becomes the second and
// is seen at 1/3.
void WidgetsScroller::MoveLastToFront() {
  UiScrollRect* scroll = scrollRect.get();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  if (!content || content->GameObject()->Children().empty()) return;
  content->GameObject()->Children().back()->SetSiblingIndex(0);
  scroll->SetNormalizedPosition({shift_, scroll->NormalizedPosition().y});
}

bool WidgetsScroller::Handles(UiEventKind kind) const {
  return kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag ||
         kind == UiEventKind::EndDrag;
}

void WidgetsScroller::OnEvent(UiEventKind kind, UiPointer& pointer) {
  UiScrollRect* scroll = scrollRect.get();
  // WrapUnderFinger sends a BeginDrag of its own, and the flag keeps this handler from taking it
  // for a new drag by the player.
  if (!scroll || restarting_) return;
  const float finger = pointer.position.x;
  if (kind == UiEventKind::BeginDrag) {
    lastFingerX_ = finger;
    // A drag that begins during a snap is not followed, even if the snap ends before the finger
    // lifts.
    dragging_ = CanSwipe();
    if (!dragging_) return;
    // The timer must not turn the strip under the finger; EndDrag allows it again.
    canAutoSwipe_ = false;
    timer_ = 0;
  } else if (kind == UiEventKind::Drag) {
    if (!dragging_) return;
    const float x = scroll->NormalizedPosition().x;
    // A finger moving left brings the next banners in. One that has not moved sideways leaves the
    // last direction as it was, and NearestToView depends on that direction.
    if (finger < lastFingerX_) {
      // Toward the next banners: past the last one the first comes round behind it.
      if (x > 0.99f) WrapUnderFinger(true, pointer);
      isRightSwipe_ = true;
    } else if (finger > lastFingerX_) {
      if (x < 0.01f) WrapUnderFinger(false, pointer);
      isRightSwipe_ = false;
    }
    lastFingerX_ = finger;
  } else if (kind == UiEventKind::EndDrag) {
    // Set before the check below, so the timer is allowed again also after a drag that was not
    // followed.
    canAutoSwipe_ = true;
    if (!dragging_) return;
    dragging_ = false;
    if (!CanSwipe()) return;
    // Stopped before the snap, so that the scroll's own movement does not work against it.
    scroll->StopMovement();
    // Chosen before the snap starts, because the Swiped handler reads the index from `current_`.
    current_ = NearestToView();
    StartRoutine(SnapTo(current_));
  }
}

void WidgetsScroller::WrapUnderFinger(bool firstToEnd, UiPointer& pointer) {
  UiScrollRect* scroll = scrollRect.get();
  if (firstToEnd)
    MoveFirstToEnd();
  else
    MoveLastToFront();
  // Laid out again at once, so that the drag's end finds the banners where they now stand.
  if (UiRect* content = scroll->content.get())
    if (UiCanvas* canvas = content->Canvas()) canvas->Rebuild();
  // The wrap has just shifted the position, so the scroll begins its drag afresh from the finger's
  // present place.
  restarting_ = true;
  scroll->OnEvent(UiEventKind::BeginDrag, pointer);
  restarting_ = false;
}

// Picks the banner whose left edge is closest to a reference line: the view's middle after a swipe
// to the next banners, its left edge after one back. Take a view from 0 to 800 with banners
// starting at -300 and 500. Going forward the line is 400, the distances are 700 and 100, and the
// second banner wins. Going back the line is 0, the distances are 300 and 500, and the first wins.
int WidgetsScroller::NearestToView() const {
  UiScrollRect* scroll = scrollRect.get();
  auto* viewport = scroll ? scroll->GetComponent<UiRect>() : nullptr;
  if (!viewport) return current_;
  const ui::Rect box = viewport->WorldRect();
  const float reference = box.x0 + (isRightSwipe_ ? box.Width() / 2 : 0);
  // The current banner remains the answer if no banner has a rect to measure.
  int best = current_;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(views_.size()); ++i) {
    UiRect* r = views_[i] ? views_[i]->GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    const float d = std::fabs(r->WorldRect().x0 - reference);
    // At equal distances the lower index wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// --- SocialWidgets ---

void SocialWidgets::Clear() {
  for (const auto& v : views_)
    if (v) Destroy(v->GameObject());
  for (const auto& p : pointers_)
    if (p) Destroy(p->GameObject());
  views_.clear();
  pointers_.clear();
  // Forgotten with its pointer, so the next Init marks its first pointer afresh.
  current_ = nullptr;
}

void SocialWidgets::Init(const Ptr<List<Ptr<wire::InternalMail>>>& mails) {
  // Injection comes first because the banner pictures below need `uiAssetManager`.
  DependencyInjector::InjectObject(*this);
  Clear();
  // Init may run again on the same scroller, and without the removal each run would add one more
  // handler for a swipe.
  widgetsScroller->Swiped.RemoveOwner(this);
  widgetsScroller->Swiped += {this, &SocialWidgets::OnSwiped};
  Ptr<Template> banner = Resources::LoadTemplate(socialWidgetTemplate);
  Ptr<Template> dot = Resources::LoadTemplate(widgetPointerTemplate);
  // A banner is as wide as the view: the view is shown and laid out first, since a hidden one
  // has no width yet.
  float bannerWidth = 0;
  widgetsView->GameObject()->SetActive(true);
  if (UiCanvas* canvas = widgetsView->Canvas()) canvas->Rebuild();
  bannerWidth = widgetsView->LocalRect().Width();
  if (mails && banner && dot && socialWidgetParent && widgetPointerParent) {
    for (const Ptr<wire::InternalMail>& mail : *mails) {
      if (!mail || mail->Type() != wire::InternalMailType::WIDGET || mail->Deleted()) continue;
      Ptr<SceneObject> b = banner->Instantiate(socialWidgetParent.get());
      Ptr<SceneObject> d = dot->Instantiate(widgetPointerParent.get());
      auto* view = b ? b->GetComponent<SocialWidgetView>() : nullptr;
      auto* pointer = d ? d->GetComponent<WidgetPointer>() : nullptr;
      if (!view || !pointer) continue;
      view->Mail = mail;
      // Only the width is fitted, the template's height stays. If the view has no width, the
      // banner keeps its template size.
      if (UiRect* r = view->GetComponent<UiRect>(); r && bannerWidth > 0)
        r->SetSize({bannerWidth, r->Size().y});
      if (uiAssetManager && !mail->WidgetBackground().empty()) {
        // A sprite that is not found leaves the template's own picture in place.
        if (auto sprite = uiAssetManager->LoadSpriteFromAtlas(mail->WidgetBackground(), kAtlas);
            sprite && view->background)
          view->background->SetPicture(sprite->PictureName());
      }
      if (uiAssetManager && !mail->WidgetIcon().empty()) {
        if (auto sprite = uiAssetManager->LoadSpriteFromAtlas(mail->WidgetIcon(), kAtlas);
            sprite && view->icon)
          view->icon->SetPicture(sprite->PictureName());
      }
      if (UiText* t = view->headerLabel.get())
        t->SetText(MailView::TextOf(mail->TitleKey(), mail->Title()));
      if (UiText* t = view->bodyLabel.get())
        t->SetText(MailView::TextOf(mail->BodyKey(), mail->Body()));
      view->Selected += {this, &SocialWidgets::OnWidgetSelected};
      // Banner and pointer are added together, so the index is the place of both: the first pair
      // gets 0, the second 1. A skipped mail uses up no index.
      pointer->Index = static_cast<int>(views_.size());
      pointer->SetUnselectableView();
      pointer->Selected += {this, &SocialWidgets::OnPointerSelected};
      views_.emplace_back(view);
      pointers_.emplace_back(pointer);
    }
  }
  // The scroller takes its own list of references and starts again at index 0, which matches the
  // first pointer marked below.
  widgetsScroller->Init(views_);
  if (!pointers_.empty()) SetCurrentPointer(pointers_.front().get());
  widgetPointerParent->SetActive(!pointers_.empty());
  // The view was shown above just to be measured, so it is hidden again when there is no banner.
  widgetsView->GameObject()->SetActive(!views_.empty());
}

void SocialWidgets::SetCurrentPointer(WidgetPointer* pointer) {
  // Choosing the current pointer again changes nothing, so a swipe that ends where it began needs
  // no special case.
  if (!pointer || pointer == current_.get()) return;
  if (WidgetPointer* previous = current_.get()) previous->SetUnselectableView();
  current_ = pointer;
  pointer->SetSelectableView();
}

void SocialWidgets::OnSwiped() {
  WidgetsScroller* scroller = widgetsScroller.get();
  if (!scroller) return;
  const int i = scroller->CurrentWidgetIndex();
  // The range check covers a strip without banners, where index 0 has no pointer.
  if (i >= 0 && i < static_cast<int>(pointers_.size())) SetCurrentPointer(pointers_[i].get());
}

void SocialWidgets::OnPointerSelected(WidgetPointer* pointer) {
  if (!pointer) return;
  widgetsScroller->SetCurrentWidgetIndex(pointer->Index);
  // The mark moves at once, without waiting for a Swiped event.
  SetCurrentPointer(pointer);
}

void SocialWidgets::OnWidgetSelected(SocialWidgetView* view) {
  // The mail is passed on and not the banner, so listeners need not know the strip's views.
  if (view && view->Mail) WidgetSelected.Fire(view->Mail);
}
