#include "ui/canvas/scroll_snap_rect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/input/gamepad_input.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_extensions.h"

namespace {

float LengthSquared(glm::vec2 v) {
  return glm::dot(v, v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The scroll view

bool ScrollSnapRect::OnAPage(const SceneObject* object) const {
  for (const Ref<UiRect>& page : pages_) {
    const SceneObject* root = page ? page->GameObject() : nullptr;
    for (const SceneObject* o = object; root && o; o = o->Parent())
      if (o == root) return true;
  }
  return false;
}

UiRect* ScrollSnapRect::content() const {
  return scroll_rect_ ? scroll_rect_->content.get() : nullptr;
}

bool ScrollSnapRect::horizontal() const {
  return scroll_rect_ && scroll_rect_->horizontal;
}

bool ScrollSnapRect::ScrollIsNotSet() const {
  return !scroll_rect_;
}

void ScrollSnapRect::SetScrollRectVelocityZero() {
  if (scroll_rect_) scroll_rect_->StopMovement();
}

void ScrollSnapRect::SetScrollPosition(glm::vec2 position) {
  if (UiRect* c = content()) c->SetPos(position);
}

glm::vec2 ScrollSnapRect::ContentPosition() const {
  UiRect* c = content();
  return c ? c->Pos() : glm::vec2(0);
}

glm::vec2 ScrollSnapRect::PagePosition(int index) const {
  if (index < 0 || index >= PagesCount() || !pages_[static_cast<size_t>(index)]) return {0, 0};
  return pages_[static_cast<size_t>(index)]->Pos();
}

// ---------------------------------------------------------------------------------------------
// Start and pages

void ScrollSnapRect::Start() {
  if (!scroll_rect_) scroll_rect_ = GetComponent<UiScrollRect>();
  if (scroll_rect_) scroll_rect_->dragged += {this, &ScrollSnapRect::OnScrollDragged};
  for (const std::string& path : pageSelectionButtonPaths) {
    SceneObject* o = GameObject()->Find(path);
    buttons_.emplace_back(o ? o->GetComponent<UiButton>() : nullptr);
  }
  BuildPages();
  ShowStartingPage();
  if (!allowDrag && scroll_rect_) {
    scroll_rect_->horizontal = false;
    scroll_rect_->vertical = false;
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (!buttons_[i]) continue;
    const int page = static_cast<int>(i);
    // The page buttons are the widget's own parts, one per page it finds.
    UIExtensions::ListenClick(*buttons_[i], {this, [this, page] { GoToPage(page); }});
  }
}

void ScrollSnapRect::OnDestroy() {
  if (scroll_rect_) scroll_rect_->dragged.RemoveOwner(this);
}

int ScrollSnapRect::ViewSide() const {
  UiRect* own = GetComponent<UiRect>();
  if (!own) return 0;
  // Before the first layout pass the rectangle has only its declared size.
  glm::vec2 view = own->LocalRect().Size();
  if (view.x <= 0 || view.y <= 0) view = own->Size();
  // Whole units, truncated; a hair below a whole number is layout rounding, not a smaller view.
  return static_cast<int>((horizontal() ? view.x : view.y) + 0.01f);
}

void ScrollSnapRect::BuildPages() {
  pages_.clear();
  UiRect* c = content();
  if (!c) return;
  for (const Ptr<SceneObject>& child : c->GameObject()->Children())
    pages_.emplace_back(child ? child->GetComponent<UiRect>() : nullptr);
  UiRect* own = GetComponent<UiRect>();
  glm::vec2 view = own ? own->LocalRect().Size() : glm::vec2(0);
  if (own && (view.x <= 0 || view.y <= 0)) view = own->Size();
  const bool across = horizontal();
  page_size_ = ViewSide();
  fast_swipe_threshold_max_limit_ = page_size_;
  const int count = PagesCount();
  const glm::vec2 container =
      across ? glm::vec2(page_size_ * count, 0) : glm::vec2(0, page_size_ * count);
  // The content runs from the view's start; page i sits i pages along it, and the scroll
  // rectangle's range is all but the last page. Across the scroll the pages fill the content,
  // which may stretch with margins of its own.
  c->SetSize({across ? container.x : view.x, across ? view.y : container.y});
  for (int i = 0; i < count; ++i) {
    UiRect* page = pages_[static_cast<size_t>(i)].get();
    if (!page) continue;
    page->SetAnchor(across ? Anchor::stretch_left : Anchor::stretch_top);
    page->SetMargin({0, 0, 0, 0});
    page->SetSize({static_cast<float>(across ? page_size_ : view.x),
                   static_cast<float>(across ? view.y : page_size_)});
    page->SetPos(across ? glm::vec2(i * page_size_, 0) : glm::vec2(0, i * page_size_));
  }
}

void ScrollSnapRect::RelayoutOnResize() {
  const int side = ViewSide();
  if (side <= 0 || side == page_size_ || !content()) return;
  // A new window size: the pages take the view's new side and the shown page stays in place.
  BuildPages();
  if (PagesCount() == 0) return;
  current_page_ = std::clamp(current_page_, 0, PagesCount() - 1);
  if (lerp_to_) {
    lerp_to_ = -PagePosition(current_page_);
  } else {
    SetScrollRectVelocityZero();
    SetScrollPosition(-PagePosition(current_page_));
  }
}

void ScrollSnapRect::ShowStartingPage() {
  const int count = PagesCount();
  if (count == 0) return;
  startingPage = std::clamp(startingPage, 0, count - 1);
  SetScrollPosition(-PagePosition(startingPage));
  current_page_ = startingPage;
}

// ---------------------------------------------------------------------------------------------
// Every frame

void ScrollSnapRect::Update() {
  if (!dragging_) RelayoutOnResize();
  const int count = PagesCount();
  if (count == 0) return;
  const glm::vec2 position = ContentPosition();

  float best = FLT_MAX;
  nearest_page_ = current_page_;
  for (int i = 0; i < count; ++i) {
    const float d = LengthSquared(position + PagePosition(i));
    if (d < best) {
      best = d;
      nearest_page_ = i;
    }
  }

  if (lerp_to_) {
    const float t =
        std::clamp(decelerationRate * static_cast<float>(Time::deltaTime()), 0.0f, 1.0f);
    const glm::vec2 now = ContentPosition();
    SetScrollPosition(now + (*lerp_to_ - now) * t);
    if (LengthSquared(ContentPosition() - *lerp_to_) < 0.25f) {
      SetScrollPosition(*lerp_to_);
      SetScrollRectVelocityZero();
      lerp_to_.reset();
      OnSnap.Fire();
    }
  }

  if (!buttons_.empty() && nearest_page_ != current_selected_button_) {
    const int n = static_cast<int>(buttons_.size());
    if (current_selected_button_ >= 0 && current_selected_button_ < n)
      SetHighlighted(buttons_[static_cast<size_t>(current_selected_button_)].get(), false);
    if (nearest_page_ >= 0 && nearest_page_ < n)
      SetHighlighted(buttons_[static_cast<size_t>(nearest_page_)].get(), true);
    current_selected_button_ = nearest_page_;
  }

  if (current_page_ == count) {
    Log::Info("TROUBLE");
    --current_page_;
  }
  const glm::vec2 offset = -ContentPosition() - PagePosition(current_page_);
  // Content y grows downward here, so the next page lies at a positive offset on either axis.
  const int direction = offset.x + offset.y < 0 ? -1 : 1;
  const bool moving = LengthSquared(offset) > 10;
  for (int i = 0; i < count; ++i) {
    UiRect* page = pages_[static_cast<size_t>(i)].get();
    if (!page) continue;
    const bool active = i == current_page_ || (moving && i == current_page_ + direction);
    if (page->GameObject()->ActiveSelf() != active) page->GameObject()->SetActive(active);
  }
}

void ScrollSnapRect::SetHighlighted(UiButton* button, bool on) {
  if (!button) return;
  // A "Highlight" child is the designed mark; without one the button shows its selected look.
  if (SceneObject* mark = button->GameObject()->Find("Highlight")) {
    mark->SetActive(on);
    return;
  }
  // The lit look rests beneath the button's own states, so that pressing it again, the pointer
  // leaving it or the keys choosing it does not put it out.
  if (auto* styled = button->GameObject()->GetComponent<UiStyled>())
    styled->SetRestState(on ? "selected" : "");
}

// ---------------------------------------------------------------------------------------------
// Paging

void ScrollSnapRect::GoToPage(int index) {
  if (ScrollIsNotSet()) return;
  SetScrollRectVelocityZero();
  const int count = PagesCount();
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  lerp_to_ = -PagePosition(index);
  current_page_ = index;
  if (previousPageButton) previousPageButton->SetActive(index > 0);
  if (nextPageButton) nextPageButton->SetActive(index < count - 1);
}

void ScrollSnapRect::NextPage() {
  GoToPage(current_page_ + 1);
}

void ScrollSnapRect::PreviousPage() {
  GoToPage(current_page_ - 1);
}

void ScrollSnapRect::EnableOnlyOnePage(int indexPageToEnable) {
  const int count = PagesCount();
  if (indexPageToEnable < 0 || indexPageToEnable >= count) return;
  SetScrollPosition(-PagePosition(indexPageToEnable));
  for (int i = 0; i < count && i < static_cast<int>(buttons_.size()); ++i) {
    UiButton* b = buttons_[static_cast<size_t>(i)].get();
    if (!b) continue;
    b->GameObject()->SetActive(i == indexPageToEnable);
    SetHighlighted(b, i == indexPageToEnable);
    b->clicked.Clear();
  }
  Ptr<UiRect> chosen = pages_[static_cast<size_t>(indexPageToEnable)].get();
  for (const Ref<UiRect>& page : pages_) {
    if (!page) continue;
    if (page.get() == chosen.get()) {
      page->GameObject()->SetActive(true);
      break;
    }
    page->GameObject()->SetActive(false);
  }
  pages_ = {chosen};
  startingPage = 0;
  ShowStartingPage();
}

void ScrollSnapRect::AddPageSelectionButton(UiButton* button) {
  buttons_.emplace_back(button);
}

void ScrollSnapRect::SetPageSelectionButtons(std::vector<Ref<UiButton>> buttons) {
  buttons_ = std::move(buttons);
}

// ---------------------------------------------------------------------------------------------
// Dragging

void ScrollSnapRect::OnScrollDragged(UiEventKind kind) {
  if (kind == UiEventKind::BeginDrag) OnBeginDrag();
  if (kind == UiEventKind::Drag) OnDrag();
  if (kind == UiEventKind::EndDrag) OnEndDrag();
}

void ScrollSnapRect::OnBeginDrag() {
  if (!allowDrag) return;
  lerp_to_.reset();
  dragging_ = false;
}

void ScrollSnapRect::OnDrag() {
  if (!allowDrag || dragging_) return;
  dragging_ = true;
  time_stamp_ = static_cast<float>(Time::unscaledTime());
  start_position_ = ContentPosition();
}

void ScrollSnapRect::OnEndDrag() {
  if (!allowDrag) return;
  const glm::vec2 now = ContentPosition();
  // Positive: the content moved toward the later pages.
  const float distance = horizontal() ? start_position_.x - now.x : start_position_.y - now.y;
  const float took = static_cast<float>(Time::unscaledTime()) - time_stamp_;
  const bool fast = took < fastSwipeThresholdTime &&
                    std::abs(distance) > static_cast<float>(fastSwipeThresholdDistance) &&
                    std::abs(distance) < static_cast<float>(fast_swipe_threshold_max_limit_);
  int target = nearest_page_;
  if (fast) target = distance > 0 ? current_page_ + 1 : current_page_ - 1;
  GoToPage(target);
  dragging_ = false;
}

// ---------------------------------------------------------------------------------------------
// The pad

void ScrollSnapGamepadNavigation::Update() {
  ScrollSnapRect* scroll = snapScroll.get();
  // Pages on a screen under a popup stay put while the keys and the bumpers act on the popup.
  if (!scroll || !uiManager || !uiManager->IsInputEnabled() ||
      !CanvasInputModule::KeysReach(GameObject())) {
    // An arrow still held when they come back to this screen is no fresh push.
    last_navigation_ = GamepadInput::UINavigation();
    last_selectable_ = nullptr;
    return;
  }
  if (GamepadInput::GetDown(GamepadInput::Button::LeftBumper))
    scroll->GoToPage(scroll->CurrentPage() - 1);
  if (GamepadInput::GetDown(GamepadInput::Button::RightBumper))
    scroll->GoToPage(scroll->CurrentPage() + 1);
  const glm::vec2 nav = GamepadInput::UINavigation();
  // Only a fresh push counts: a stick or key held over several frames is one press, or every
  // press would turn the page on its second frame.
  const bool fresh = last_navigation_ == glm::vec2(0);
  last_navigation_ = nav;
  if (nav == glm::vec2(0) || !fresh) return;
  CanvasInputModule* input = uiManager->InputModule();
  SceneObject* selected = input ? input->Selected() : nullptr;
  if (selected && selected == last_selectable_.get() && scroll->OnAPage(selected)) {
    if (nav.x < 0) scroll->PreviousPage();
    if (nav.x > 0) scroll->NextPage();
  }
  last_selectable_ = selected;
}

REFLECT(ScrollSnapRect, Component, FIELD(startingPage), FIELD(allowDrag),
        FIELD(fastSwipeThresholdTime), FIELD(fastSwipeThresholdDistance), FIELD(decelerationRate),
        reflect::Field<Self, &Self::pageSelectionButtonPaths>("pageSelectionButtons"),
        OPTIONAL(nextPageButton), OPTIONAL(previousPageButton), METHOD(NextPage),
        METHOD(PreviousPage));
REFLECT(ScrollSnapGamepadNavigation, Component, FIELD(snapScroll));
