/*
 * Connects a widget's binding to the view-model data above it. The property, command and
 * collection finders pick a context with FindContext, strip the leading dot, ask that context for
 * the member and subscribe whatever handlers the caller gave. Sub-context and variable lookups go
 * through the library's depth search instead. The component accessors keep what they find in a
 * cached reference. The free functions at the end refresh the binders and bindings under an
 * object.
 */
#include "ui/binding/toolkit_binding_extended.h"

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "engine/ui/toolkit/tk_slider.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/binding/data_binder.h"
#include "ui/binding/qor_root_context.h"
#include "ui/layout/toolkit_layout_list.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/view_model_abstract.h"

REFLECT(ToolkitBindingExtended, BindingBase, FIELD(ExcludeThisWhenSearchContext));

namespace {

// Takes off one dot at most: ".Funds" becomes "Funds", and a lone "." becomes empty, which the
// finders treat as nothing to look for.
std::string_view StripDot(std::string_view p) {
  if (!p.empty() && p.front() == '.') p.remove_prefix(1);
  return p;
}

// Only a success is cached. After a miss the next call searches again, so a component added later
// is still found.
template <class T>
T* Own(SceneObject* o, Ref<T>& cache) {
  if (!cache && o) cache = o->GetComponent<T>();
  return cache.get();
}

// Like Own, but climbs the hierarchy. While the cache holds something there is no new climb, so
// moving the object under another parent does not change the answer.
template <class T>
T* Above(SceneObject* o, Ref<T>& cache, bool exclude_this) {
  if (!cache && o) cache = ObjectExtensions::SlowlyGetFirstParentByType<T>(o, exclude_this);
  return cache.get();
}

}  // namespace

std::string ToolkitBindingExtended::GetPath(std::string_view p) const {
  // No view model of the game puts a prefix before its bindings' paths.
  return p.empty() ? Path() : std::string(p);
}

DataContext* ToolkitBindingExtended::FindContext(std::string_view path) {
  SceneObject* o = GameObject();
  DataContext* found = nullptr;
  if (o) {
    const TypeInfo& type = !path.empty() && path.front() == '.' ? QorRootContext::StaticType()
                                                                : DataContext::StaticType();
    // The cast relies on the type asked for: both choices are DataContext or a kind of it.
    found = static_cast<DataContext*>(
        ObjectExtensions::SlowlyGetFirstParentByType(o, type, ExcludeThisWhenSearchContext));
  }
  // The library's search by depth is a second try, made only when the climb found nothing. The
  // test for an empty path also guards substr(1), which throws on an empty view.
  if (!found && !path.empty()) {
    int depth = ContextDepth(path.substr(1));
    found = BindingBase::FindContext(depth == -2 ? 0 : depth);
  }
  if (!found) {
    Log::Warning("ToolkitBindingExtended:FindContext - {" + ObjectExtensions::GetFullName(o) +
                 "} context is null [" + std::string(path) + "]");
  }
  return found;
}

PropertyBase* ToolkitBindingExtended::FindTypedProperty(std::string_view path,
                                                        const std::type_info* type,
                                                        std::optional<Handler> on_change,
                                                        DataContext* custom_context) {
  // The context must be chosen before the dot is stripped, because the dot is what selects the
  // root context: ".Funds" asks the root for "Funds", while "Funds" asks the nearest context. A
  // custom context skips the search and its warning.
  DataContext* ctx = custom_context ? custom_context : FindContext(path);
  path = StripDot(path);
  if (path.empty() || !ctx) return nullptr;
  // FindProperty<T> in the header casts the result to Property<T> without a check, so the type
  // passed here is what keeps that cast valid.
  PropertyBase* p = ctx->FindProperty(path, type, this);
  // The handler stays on the property after this returns. The binding has to hold the result and
  // pass it to UnbindProperty when it unbinds.
  if (p && on_change) p->changed += std::move(*on_change);
  return p;
}

PropertyBase* ToolkitBindingExtended::FindEnumProperty(std::string_view path,
                                                       std::optional<Handler> on_change,
                                                       DataContext* custom_context) {
  DataContext* ctx = custom_context ? custom_context : FindContext(path);
  path = StripDot(path);
  if (path.empty() || !ctx) return nullptr;
  // No value type is passed, so the caller gets the base property and has to treat the value as an
  // enum itself.
  PropertyBase* p = ctx->FindEnumProperty(path, this);
  if (p && on_change) p->changed += std::move(*on_change);
  return p;
}

std::unique_ptr<UnknownTypeProperty> ToolkitBindingExtended::FindUntypedProperty(
    std::string_view path, std::optional<Handler> on_change) {
  if (path.empty()) return nullptr;
  auto holder = std::make_unique<UnknownTypeProperty>();
  DataContext* ctx = FindContext(path);
  path = StripDot(path);
  // From here on a holder comes back even when nothing was found, for a path of "." too. Callers
  // have to ask Valid() and not just test the pointer.
  if (!ctx || path.empty()) return holder;
  PropertyBase* p = ctx->FindProperty(path, nullptr, this);
  // A bool property is refused by the false argument: the holder stays empty and the handler is
  // not subscribed.
  if (p && UnknownTypeProperty::IsSupported(p->ValueType(), false)) {
    holder->type = &p->ValueType();
    holder->property = p;
    if (on_change) p->changed += std::move(*on_change);
  }
  return holder;
}

Command* ToolkitBindingExtended::FindCommand(std::string_view path) {
  // Tested before FindContext, so a binding with no command path does not log a warning about a
  // missing context.
  if (path.empty()) return nullptr;
  DataContext* ctx = FindContext(path);
  path = StripDot(path);
  if (!ctx || path.empty()) return nullptr;
  return ctx->FindCommand(path, this);
}

CollectionBase* ToolkitBindingExtended::FindCollection(
    std::string_view path, std::optional<Event<int, Value>::Handler> inserted,
    std::optional<Event<int>::Handler> removed, std::optional<Handler> cleared,
    std::optional<Handler> selection_changed) {
  if (path.empty()) return nullptr;
  DataContext* ctx = FindContext(path);
  path = StripDot(path);
  if (!ctx || path.empty()) return nullptr;
  CollectionBase* c = ctx->FindCollection(path, this);
  if (!c) return nullptr;
  // UnbindProperty clears only a member's changed event, so a binding that passes handlers here
  // must take them off these four events itself.
  if (inserted) c->item_inserted += std::move(*inserted);
  if (removed) c->item_removed += std::move(*removed);
  if (cleared) c->items_cleared += std::move(*cleared);
  if (selection_changed) c->selection_changed += std::move(*selection_changed);
  return c;
}

// Unlike the property lookups, this passes the path on whole, with its leading marks, and does not
// read ExcludeThisWhenSearchContext here. The type name only feeds the warning; the cast to T
// happens in FindSubContext.
Object* ToolkitBindingExtended::FindSubContextObject(std::string_view path,
                                                     std::string_view type_name) {
  if (path.empty()) return nullptr;
  const int depth = ContextDepth(path);
  DataContext* ctx = BindingBase::FindContext(depth == -2 ? 0 : depth);
  if (!ctx) {
    Log::Warning("ToolkitBindingExtended:FindSubContext<T> - {" +
                 ObjectExtensions::GetFullName(GameObject()) + "} context is null <" +
                 std::string(type_name) + ">[" + std::string(path) + "]");
    return nullptr;
  }
  return ctx->FindSubContext(path, this);
}

VariableContext* ToolkitBindingExtended::FindVariableContext(std::string_view path) {
  if (path.empty()) return nullptr;
  const int depth = ContextDepth(path);
  DataContext* ctx = BindingBase::FindContext(depth == -2 ? 0 : depth);
  if (!ctx) {
    Log::Warning("ToolkitBindingExtended:FindVariableContext - {" +
                 ObjectExtensions::GetFullName(GameObject()) + "} context is null [" +
                 std::string(path) + "]");
    return nullptr;
  }
  return ctx->FindVariableContext(path, this);
}

bool ToolkitBindingExtended::CanBind() const {
  if (!IsActiveAndEnabled()) return false;
  SceneObject* o = GameObject();
  // Looks on this object alone, whereas ViewModel() climbs. A screen further up that is not yet
  // initialized does not hold the binding back.
  auto* vm = o ? o->GetComponent<DeprecatedViewModelAbstract>() : nullptr;
  return !vm || vm->Initialized();
}

bool ToolkitBindingExtended::CompareByCondition(IntCompareCondition condition, int base,
                                                int target) {
  switch (condition) {
    case IntCompareCondition::Equal:
      return base == target;
    case IntCompareCondition::Less:
      return base < target;
    case IntCompareCondition::More:
      return base > target;
    case IntCompareCondition::LessOrEqual:
      return base <= target;
    case IntCompareCondition::MoreOrEqual:
      return base >= target;
    // Even looks at base only; target is ignored.
    case IntCompareCondition::Even:
      return base % 2 == 0;
    case IntCompareCondition::Multiple:
      // Zero has no multiple but itself, and base % 0 would be undefined.
      if (target == 0) return base == 0;
      // Every integer is a multiple of -1. Answering early avoids the lowest int % -1, which
      // overflows.
      if (target == -1) return true;
      return base % target == 0;
    case IntCompareCondition::And:
      // One shared bit is enough: 6 and 3 share bit 2, so the result is true, while 4 and 3 share
      // none.
      return (base & target) != 0;
  }
  // Reached only by a value outside the enum, which then matches nothing.
  return false;
}

TkWidget* ToolkitBindingExtended::Widget() {
  return Own(GameObject(), widget_);
}
TkPanel* ToolkitBindingExtended::Panel() {
  return Own(GameObject(), panel_);
}
TkSprite* ToolkitBindingExtended::Sprite() {
  return Own(GameObject(), sprite_);
}
TkTexture* ToolkitBindingExtended::Texture() {
  return Own(GameObject(), texture_);
}
TkSlider* ToolkitBindingExtended::Slider() {
  return Own(GameObject(), slider_);
}
TkInput* ToolkitBindingExtended::Input() {
  return Own(GameObject(), input_);
}
TkLabel* ToolkitBindingExtended::Label() {
  return Own(GameObject(), label_);
}
DeprecatedViewModelAbstract* ToolkitBindingExtended::ViewModel() {
  // False lets the climb start at the binding's own object, so a view model beside the binding
  // counts.
  return Above(GameObject(), view_model_, false);
}
::ScreenController* ToolkitBindingExtended::Screen() {
  return Above(GameObject(), screen_, false);
}
TkScrollView* ToolkitBindingExtended::ScrollView() {
  return Above(GameObject(), scroll_view_, false);
}
ToolkitLayoutListAbstract* ToolkitBindingExtended::SelfListLayout() {
  return Own(GameObject(), self_list_);
}
ToolkitLayoutListAbstract* ToolkitBindingExtended::ParentListLayout() {
  // True leaves out the binding's own object, so an element that is itself a list gets the list
  // around it.
  return Above(GameObject(), parent_list_, true);
}

// ---------------------------------------------------------------------------------------------

namespace ToolkitBindingHelper {

void UpdateBinding(SceneObject* object, BindingBase* binding) {
  if (!binding) return;
  // A binding further down with the same flag is still updated: it skips only its own object, so
  // its search can still reach this one.
  if (auto* game = dynamic_cast<ToolkitBindingExtended*>(binding);
      game && game->GameObject() == object && game->ExcludeThisWhenSearchContext) {
    return;
  }
  binding->UpdateBinding();
}

// With first_or_all true only the first binding found is updated; false updates all of them.
// UpdateBinding accepts null, so finding none is fine.
void UpdateBindings(SceneObject* object, bool first_or_all, bool exclude_this) {
  if (!object) return;
  if (first_or_all) {
    auto* first = static_cast<BindingBase*>(ObjectExtensions::SlowlyGetFirstChildByType(
        object, BindingBase::StaticType(), exclude_this));
    UpdateBinding(object, first);
    return;
  }
  for (BindingBase* b : object->GetComponentsInChildren<BindingBase>(true)) {
    if (exclude_this && b->GameObject() == object) continue;
    UpdateBinding(object, b);
  }
}

}  // namespace ToolkitBindingHelper

namespace DataBinderHelper {

void UpdateBinders(SceneObject* object, bool first_or_all, bool exclude_this) {
  if (!object) return;
  if (first_or_all) {
    if (auto* first = static_cast<DataBinder*>(ObjectExtensions::SlowlyGetFirstChildByType(
            object, DataBinder::StaticType(), exclude_this)))
      first->UpdateBinding();
    return;
  }
  for (DataBinder* binder : object->GetComponentsInChildren<DataBinder>(true)) {
    if (exclude_this && binder->GameObject() == object) continue;
    binder->UpdateBinding();
  }
}

// The two flags come in the opposite order from UpdateBinders and UpdateBindings. Both are bool,
// so swapping them by mistake compiles without complaint.
void UpdateBindersAndBindings(SceneObject* object, bool exclude_this, bool first_or_all) {
  if (!object || !object->ActiveInHierarchy()) return;
  UpdateBinders(object, first_or_all, exclude_this);
  ToolkitBindingHelper::UpdateBindings(object, first_or_all, exclude_this);
}

}  // namespace DataBinderHelper
