// A paged scroll: a canvas scroll rectangle whose content's children are equal pages in a row
// or column, always coming to rest on one page. It lays the pages out, glides to the chosen
// page, turns a short quick swipe into the next or previous page, keeps only the shown page
// (and, while moving, its neighbour) active, highlights one page-selection button per page and
// shows the previous and next buttons only where such a page exists.
//
// The scroll view is reached through five virtual operations, so a subclass can page another
// kind of scroll view with the same rules (and call the drag steps itself).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_events.h"

class UIManager;
class UiButton;
class UiRect;
class UiScrollRect;

class ScrollSnapRect : public Component {
  REFLECTED;

 public:
  int startingPage = 0;
  bool allowDrag = true;
  float fastSwipeThresholdTime = 0.3f;   // seconds of unscaled time
  int fastSwipeThresholdDistance = 100;  // units
  float decelerationRate = 10;           // share of the remaining way per second
  // In data `pageSelectionButtons`: paths below this object, one button per page.
  std::vector<std::string> pageSelectionButtonPaths;
  Ref<SceneObject> nextPageButton, previousPageButton;
  Event<> OnSnap;

  int CurrentPage() const { return current_page_; }
  void SetCurrentPage(int page) { current_page_ = page; }
  int PagesCount() const { return static_cast<int>(pages_.size()); }
  bool Dragging() const { return dragging_; }
  // A glide to a page is under way; the snap comes when it arrives.
  bool Gliding() const { return lerp_to_.has_value(); }
  UiScrollRect* ScrollRect() const { return scroll_rect_.get(); }
  // The page's place inside the content; showing it puts the content at its negative.
  glm::vec2 PagePosition(int index) const;

  // The object lies on one of the pages.
  bool OnAPage(const SceneObject* object) const;

  void GoToPage(int index);
  void NextPage();
  void PreviousPage();
  // Leaves one page: the others before it go, and no page button answers clicks any more.
  void EnableOnlyOnePage(int indexPageToEnable);
  void AddPageSelectionButton(UiButton* button);
  void SetPageSelectionButtons(std::vector<Ref<UiButton>> buttons);
  const std::vector<Ref<UiButton>>& PageSelectionButtons() const { return buttons_; }

  // The drag steps; the event system's drags of the scroll rectangle arrive here.
  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  virtual UiRect* content() const;
  virtual bool horizontal() const;
  virtual bool ScrollIsNotSet() const;
  virtual void SetScrollRectVelocityZero();
  virtual void SetScrollPosition(glm::vec2 position);

 private:
  void BuildPages();
  void RelayoutOnResize();
  int ViewSide() const;
  void ShowStartingPage();
  void OnScrollDragged(UiEventKind kind);
  void SetHighlighted(UiButton* button, bool on);
  glm::vec2 ContentPosition() const;

  Ref<UiScrollRect> scroll_rect_;
  std::vector<Ref<UiRect>> pages_;
  std::vector<Ref<UiButton>> buttons_;
  int current_page_ = 0;
  int nearest_page_ = 0;
  int current_selected_button_ = -1;
  int fast_swipe_threshold_max_limit_ = 0;
  int page_size_ = 0;
  bool dragging_ = false;
  float time_stamp_ = 0;
  std::optional<glm::vec2> lerp_to_;
  glm::vec2 start_position_{0};
};

// Turns pages with the pad's bumpers, and with left and right at the edge of a page (a second
// press with the selection unchanged, on a control of the page: one outside the pages, such as
// a top bar's, turns none; holding the stick or key down counts as one press).
class ScrollSnapGamepadNavigation : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Ref<ScrollSnapRect> snapScroll;

  void Update() override;

 private:
  Ref<SceneObject> last_selectable_;
  glm::vec2 last_navigation_{0};
};
