/*
 * Looks up components around an object on demand, in three ways that differ in cost. Getters for
 * the own object go through the shared cache, the parent layout and the screen are kept in
 * references, and the searches below the object walk the tree on every call. Each path tests
 * CheckIsNullGameObject before it starts a search.
 */
#include "ui/quick_getters_behaviour.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/animation/qor_animations.h"
#include "ui/binding/value_contexts.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/view_model_abstract.h"

REFLECT(QuickGettersBehaviour, Component);

bool QuickGettersBehaviour::CheckIsNullGameObject() const {
  // The order matters: the component itself is tested first, so GameObject() is not asked of one
  // that is gone.
  return ObjectExtensions::IsNull(this) || ObjectExtensions::IsNull(GameObject());
}

TkWidget* QuickGettersBehaviour::Widget() {
  return GetComponentUsingCache<TkWidget>();
}

ToolkitItemDataContextWithGetter* QuickGettersBehaviour::ItemDataContext() {
  return GetComponentUsingCache<ToolkitItemDataContextWithGetter>();
}

TkPanel* QuickGettersBehaviour::Panel() {
  return GetComponentUsingCache<TkPanel>();
}

TkLabel* QuickGettersBehaviour::Label() {
  return GetComponentUsingCache<TkLabel>();
}

TkSprite* QuickGettersBehaviour::Sprite() {
  return GetComponentUsingCache<TkSprite>();
}

QorAnimationAbstract* QuickGettersBehaviour::SelfQorAnimation() {
  return GetComponentUsingCache<QorAnimationAbstract>();
}

ToolkitLayout* QuickGettersBehaviour::SelfLayout() {
  return GetComponentUsingCache<ToolkitLayout>();
}

ToolkitLayout* QuickGettersBehaviour::ParentLayout() {
  // `true` skips a layout on this object, so a nested layout finds the one around it. A failed
  // search is not remembered and runs again on the next call.
  if (!parentLayout_.get()) parentLayout_ = GetFirstParent<ToolkitLayout>(true);
  return parentLayout_.get();
}

DeprecatedViewModelAbstract* QuickGettersBehaviour::ViewModel() {
  if (!screenController_.get()) screenController_ = GetFirstParent<ScreenController>(false);
  // The reference keeps the screen whatever its kind. For one that is not a view model the cast
  // gives null, without a new search.
  return dynamic_cast<DeprecatedViewModelAbstract*>(screenController_.get());
}

ToolkitLayout* QuickGettersBehaviour::FirstChildrenLayouts() {
  if (CheckIsNullGameObject()) return nullptr;
  return ObjectExtensions::SlowlyGetFirstChildByType<ToolkitLayout>(GameObject(), false);
}

std::vector<ToolkitLayout*> QuickGettersBehaviour::AllChildrenLayouts() {
  std::vector<ToolkitLayout*> layouts;
  if (CheckIsNullGameObject()) return layouts;
  // The search is by ToolkitLayout's own type, which is what allows the unchecked cast of each
  // result.
  for (Component* c : ObjectExtensions::SlowlyGetRecoursivelyAllObjectsByType(
           GameObject(), ToolkitLayout::StaticType(), true, false))
    layouts.push_back(static_cast<ToolkitLayout*>(c));
  return layouts;
}
