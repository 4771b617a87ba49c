/*
 * Switches a row of tabs so that the selected one shows its selector and content while the others
 * are off. Start resolves the objects each tab names and listens to its button. A click then
 * travels from the button component through Clicked and OnClick to SetSelectedIndex, which sets
 * every tab in turn.
 */
#include "ui/binding/tab_bar.h"

#include "engine/runtime/scene_object.h"
#include "ui/binding/ui_button_qor.h"

REFLECT(QorTabBarButton, Component, FIELD(Selector));
REFLECT(QorTabBar, Component, FIELD(TabsData), FIELD(defaultIndex), PROPERTY(SelectedIndex));
REFLECT(ViewDataSimplePopups, BindingContext, METHOD(OnUrlClicked));

void QorTabBarButton::SetSelected(bool v) {
  selected_ = v;
  if (SceneObject* s = Selector.get()) s->SetActive(v);
}

void QorTabBarButton::Start() {
  // Linked whatever the start order: a click with no bar listening selects nothing.
  if (auto* b = GameObject()->GetComponent<UIButtonQor>()) {
    b->onAfterAnimationClick += {this, &QorTabBarButton::Clicked};
  }
  if (auto* b = GameObject()->GetComponent<NoBindingButton>()) {
    b->onAfterAnimationClick += {this, &QorTabBarButton::Clicked};
  }
}

void QorTabBarData::SetSelected(bool v) {
  Selected = v;
  if (QorTabBarButton* b = TabButton.get()) b->SetSelected(v);
  if (SceneObject* c = Content.get()) c->SetActive(v);
}

// Keeps the paths only; Start looks the objects up, since that needs the bar's own object. Entries
// that are not scalars are skipped.
bool QorTabBarData::ParseData(const DataNode& n, QorTabBarData& out, ParseContext&) {
  if (const DataNode* v = n.Find("TabButton"); v && v->IsScalar()) out.TabButtonPath = v->scalar;
  if (const DataNode* v = n.Find("Content"); v && v->IsScalar()) out.ContentPath = v->scalar;
  return true;
}

void QorTabBar::Start() {
  SceneObject* self = GameObject();
  for (size_t i = 0; i < TabsData.size(); ++i) {
    QorTabBarData& d = TabsData[i];
    // A reference already set wins over the path. A path that finds nothing leaves it null, which
    // SetSelected tolerates.
    if (!d.TabButton && !d.TabButtonPath.empty()) {
      if (SceneObject* o = self->Find(d.TabButtonPath))
        d.TabButton = o->GetComponent<QorTabBarButton>();
    }
    if (!d.Content && !d.ContentPath.empty()) d.Content = self->Find(d.ContentPath);
    d.Bar = this;
    d.Index = static_cast<int>(i);
    if (QorTabBarButton* b = d.TabButton.get()) {
      const int index = d.Index;
      b->OnClick += {this, [this, index] { SetSelectedIndex(index); }};
    }
  }
  // Runs after the loop, when the references are resolved, so the contents of the other tabs are
  // switched off too.
  SetSelectedIndex(defaultIndex);
}

// An index that matches no tab switches them all off: with three tabs, 5 shows none, yet
// SelectedIndex returns 5.
void QorTabBar::SetSelectedIndex(int index) {
  selected_ = index;
  for (size_t i = 0; i < TabsData.size(); ++i)
    TabsData[i].SetSelected(static_cast<int>(i) == index);
}
