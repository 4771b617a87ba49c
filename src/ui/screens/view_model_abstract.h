// The bases of screens that are view models.
//
// ToolkitScreenController: a screen of the toolkit layer (popups, result, team and filter
// screens derive from it). DeprecatedViewModelAbstract: a toolkit screen that is a view
// model: it knows the binding root, tells its bindings when it has started, and answers
// lookups of its own members (commands by name and argument count, collections, variable
// contexts and properties)
// after the binding contexts gave nothing. ViewModelWithContextAbstract: a view-model screen
// whose bindings read one context object, held by a data context on the screen itself.
//
// A view model keeps its bindable state in BindingContext objects (Property, Collection,
// VariableContext, Command members, see engine/binding/bindable.h); members of the screen
// itself live in Members(). Main thread only.
#pragma once

#include <string_view>

#include "engine/binding/bindable.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"

class DataContext;
class QorRootContext;

class ToolkitScreenController : public ScreenController {
  REFLECTED;

 protected:
  void GamepadNavigationShown() override;
  void GamepadNavigationHidden() override;
};

class DeprecatedViewModelAbstract : public ToolkitScreenController {
  REFLECTED;

 public:
  // Raised when a view-model screen is shown and started, ready for pad navigation.
  static Event<DeprecatedViewModelAbstract*>& OnGamepadCheckReady();

  bool Initialized() const { return initialized_; }
  void SetInitialized(bool value);
  void FireGamepadCheckReady();

  // A method declared by the screen's own class (not a base's) of that name and argument
  // count; null for none.
  const MethodInfo* FindCommand(std::string_view name, int arity) const;
  CollectionBase* FindCollection(std::string_view name) const;
  VariableContext* FindVariableContext(std::string_view name) const;
  // "a.b": the rest of the path in the context held by the variable context "a"; "a": the
  // screen's own property of that name. Null when the value type is not T.
  template <class T>
  Property<T>* FindProperty(std::string_view path) const {
    PropertyBase* p = FindPropertyBase(path);
    return p && p->ValueType() == typeid(T) ? static_cast<Property<T>*>(p) : nullptr;
  }
  PropertyBase* FindPropertyBase(std::string_view path) const;

  // The binding root of the loaded scenes, found on first use and kept while it lives; null
  // without one, and searched again on the next read.
  QorRootContext* RootContext();

  // Re-binds every active binding on and below the screen.
  void UpdateBindings();
  // Unbinds every game binding on and below the screen, inactive ones included.
  void UnbindAll();

  BindingContext* Members() const { return members_.get(); }

 protected:
  // Lookups cached for an earlier screen's objects go before this one binds.
  void CreationStep() override;
  void StartStep() override;

 private:
  Ptr<BindingContext> members_ = New<BindingContext>();
  Ref<QorRootContext> rootContext_;
  bool initialized_ = false;
};

class ViewModelWithContextAbstract : public DeprecatedViewModelAbstract {
  REFLECTED;

 public:
  DataContext* ItemDataContext() const;
  Object* Context() const;
  // Puts the context in the screen's data context (adding one when needed) and re-binds
  // everything below the screen.
  void SetContext(Ptr<Object> context);
};
