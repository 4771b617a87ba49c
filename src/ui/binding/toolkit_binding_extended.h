// The game's binding base over the binding library's BindingBase: the path as the view model
// wants it, the context a path goes to (the root context for a leading ".", else the nearest
// data context above), typed lookups with the game's warnings, cached accessors of the
// toolkit components around the binding, and the integer comparison of conditional kinds.
//
//   class FundsColor : public ToolkitBindingExtended {   // a kind is its three hooks
//     void Bind() override { funds_ = FindProperty<int>(Path(), {this, &FundsColor::OnChange}); }
//     void Unbind() override { UnbindProperty(funds_); }
//     void OnChange() override { if (auto* p = funds_.get()) Paint((*p)()); }
//     MemberRef<Property<int>> funds_;
//   };
//
// What a binding found is held as a MemberRef: it reads null once the context that held it is
// gone, and Unbind takes the binding's handler off a context that is still there. ToolkitBinding-
// Helper and DataBinderHelper re-bind everything under an object. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/binding/binding_base.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/reflection.h"
#include "ui/binding/member_ref.h"
#include "ui/binding/static_binding.h"

class DeprecatedViewModelAbstract;
class ItemDataContext;
class ScreenController;
class ToolkitLayoutListAbstract;
class TkInput;
class TkLabel;
class TkPanel;
class TkScrollView;
class TkSlider;
class TkSprite;
class TkTexture;
class TkWidget;

enum class IntCompareCondition : int32_t {
  Equal = 0,
  Less = 1,
  More = 2,
  LessOrEqual = 3,
  MoreOrEqual = 4,
  Even = 5,
  Multiple = 6,
  And = 7
};
REFLECT_ENUM(IntCompareCondition, Equal, Less, More, LessOrEqual, MoreOrEqual, Even, Multiple, And);

class ToolkitBindingExtended : public BindingBase {
  REFLECTED;

 public:
  using Handler = Event<>::Handler;

  bool ExcludeThisWhenSearchContext = false;

  // `p`, or the binding's own path when `p` is empty.
  std::string GetPath(std::string_view p = {}) const;
  // The data context that resolves the path; a warning and null when there is none.
  DataContext* FindContext(std::string_view path);

  template <class T>
  Property<T>* FindProperty(std::string_view path, std::optional<Handler> on_change = std::nullopt,
                            DataContext* custom_context = nullptr) {
    return static_cast<Property<T>*>(
        FindTypedProperty(path, &typeid(T), std::move(on_change), custom_context));
  }
  PropertyBase* FindTypedProperty(std::string_view path, const std::type_info* type,
                                  std::optional<Handler> on_change,
                                  DataContext* custom_context = nullptr);
  // Whatever value type the path names (booleans excepted); null for an empty path.
  std::unique_ptr<UnknownTypeProperty> FindUntypedProperty(
      std::string_view path, std::optional<Handler> on_change = std::nullopt);
  PropertyBase* FindEnumProperty(std::string_view path, std::optional<Handler> on_change,
                                 DataContext* custom_context = nullptr);
  Command* FindCommand(std::string_view path);
  // Subscribes the given handlers to the collection found.
  CollectionBase* FindCollection(std::string_view path,
                                 std::optional<Event<int, Value>::Handler> inserted = std::nullopt,
                                 std::optional<Event<int>::Handler> removed = std::nullopt,
                                 std::optional<Handler> cleared = std::nullopt,
                                 std::optional<Handler> selection_changed = std::nullopt);
  template <class T>
  T* FindSubContext(std::string_view path) {
    return dynamic_cast<T*>(FindSubContextObject(path, T::StaticType().FullName()));
  }
  Object* FindSubContextObject(std::string_view path, std::string_view type_name = "Object");
  VariableContext* FindVariableContext(std::string_view path);

  // Active and enabled, and the view-model screen on this object (if any) initialized.
  bool CanBind() const;
  bool UpdateFromSelfDataContext() const { return !ExcludeThisWhenSearchContext; }
  void ForceUnbind() { Unbind(); }
  static bool CompareByCondition(IntCompareCondition condition, int base, int target);

  TkWidget* Widget();
  TkPanel* Panel();
  TkSprite* Sprite();
  TkTexture* Texture();
  TkSlider* Slider();
  TkInput* Input();
  TkLabel* Label();
  DeprecatedViewModelAbstract* ViewModel();
  ::ScreenController* Screen();
  TkScrollView* ScrollView();
  ToolkitLayoutListAbstract* SelfListLayout();
  ToolkitLayoutListAbstract* ParentListLayout();

 protected:
  // Takes this binding's handler off a held property and forgets it.
  template <class M>
  void UnbindProperty(MemberRef<M>& held) {
    if (M* m = held.get()) m->changed.RemoveOwner(this);
    held.reset();
  }

 private:
  Ref<TkWidget> widget_;
  Ref<TkPanel> panel_;
  Ref<TkSprite> sprite_;
  Ref<TkTexture> texture_;
  Ref<TkSlider> slider_;
  Ref<TkInput> input_;
  Ref<TkLabel> label_;
  Ref<ItemDataContext> item_context_;
  Ref<DeprecatedViewModelAbstract> view_model_;
  Ref<::ScreenController> screen_;
  Ref<TkScrollView> scroll_view_;
  Ref<ToolkitLayoutListAbstract> self_list_;
  Ref<ToolkitLayoutListAbstract> parent_list_;
};

namespace ToolkitBindingHelper {
// The first binding (firstOrAll) or every binding on and below the object, inactive ones
// included, is updated.
void UpdateBindings(SceneObject* object, bool first_or_all, bool exclude_this);
// A game binding on that very object that skips its own object for its context is left alone.
void UpdateBinding(SceneObject* object, BindingBase* binding);
}  // namespace ToolkitBindingHelper

namespace DataBinderHelper {
// Nothing for an absent or inactive object.
void UpdateBindersAndBindings(SceneObject* object, bool exclude_this, bool first_or_all);
void UpdateBinders(SceneObject* object, bool first_or_all, bool exclude_this);
}  // namespace DataBinderHelper
