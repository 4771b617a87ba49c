/*
 * Resolves the page buttons from their template paths and ties each click to the help page at the
 * same index. That index is the state the methods share: a click sets it, the button marking reads
 * it, and the per-frame width check uses it to bring the chosen page back to the middle after a
 * resize.
 */
#include "social/profile/controls_help_page.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/scroll_helper.h"

REFLECT(ControlsHelpPage, ProfileTab, reflect::Field<Self, &Self::pageButtonPaths>("pageButtons"),
        FIELD(helpPages));

void ControlsHelpPage::OnAwaked() {
  pageButtons.clear();
  for (const std::string& path : pageButtonPaths) {
    SceneObject* found = GameObject()->Find(path);
    // A path that finds nothing still adds a null entry, so that each later button keeps the index
    // of its page.
    pageButtons.emplace_back(found ? found->GetComponent<UiButton>() : nullptr);
  }
  for (const Ref<UiButton>& button : pageButtons) {
    // The press carries which page button it was, which `on_click` cannot.
    if (UiButton* b = button.get()) {
      Ref<UiButton> pressed = button;
      UIExtensions::ListenClick(*b, {this, [this, pressed] { OnSelected(pressed.get()); }});
    }
  }
  MarkChosen();
}

void ControlsHelpPage::MarkChosen() {
  // The button of the page shown wears the chosen tab's plate, through hover and focus.
  for (size_t i = 0; i < pageButtons.size(); ++i) {
    UiButton* b = pageButtons[i].get();
    UiStyled* styled = b ? b->GetComponent<UiStyled>() : nullptr;
    if (styled) styled->SetRestState(static_cast<int>(i) == selected_ ? "selected" : "");
  }
}

void ControlsHelpPage::OnSelected(UiButton* button) {
  UiScrollRect* scroll = helpPages.get();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  if (!button || !content) return;
  for (size_t i = 0; i < pageButtons.size(); ++i) {
    if (pageButtons[i].get() != button) continue;
    const auto& pages = content->GameObject()->Children();
    // A button with no page at its index changes neither the selection nor the marks.
    if (i >= pages.size()) return;
    selected_ = static_cast<int>(i);
    MarkChosen();
    if (UiRect* page = pages[i]->GetComponent<UiRect>())
      ScrollHelper::ScrollToCenterSmooth(*scroll, *page, *this, {});
    return;
  }
}

void ControlsHelpPage::Update() {
  UiScrollRect* scroll = helpPages.get();
  UiRect* content = scroll ? scroll->content.get() : nullptr;
  UiRect* view = scroll ? scroll->GameObject()->GetComponent<UiRect>() : nullptr;
  if (!content || !view) return;
  const float width = view->LocalRect().Width();
  // While the list has no width, setting it on the pages would collapse them, so they wait for a
  // later frame.
  if (width <= 0) return;
  bool resized = false;
  for (const Ptr<SceneObject>& page : content->GameObject()->Children()) {
    UiRect* rect = page ? page->GetComponent<UiRect>() : nullptr;
    if (!rect || rect->Size().x == width) continue;
    rect->SetSize({width, rect->Size().y});
    resized = true;
  }
  // Without this return the forced scroll would run on each frame and hold the list against the
  // player's own scrolling.
  if (!resized) return;
  // The page chosen stays in place when the list changes width.
  const auto& pages = content->GameObject()->Children();
  if (selected_ >= 0 && static_cast<size_t>(selected_) < pages.size())
    if (UiRect* page = pages[static_cast<size_t>(selected_)]->GetComponent<UiRect>())
      ScrollHelper::ScrollToCenterForce(*scroll, *page);
}
