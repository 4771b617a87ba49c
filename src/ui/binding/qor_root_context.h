// The root of the toolkit UI's binding tree: one data context in the persistent UI whose
// current context is the view model of the screen in front, plus named contexts, one per
// context class, that outlive the screens. A path whose first segment names a registered
// context resolves there when the current context does not resolve the whole path:
//
//   auto* selling = QorRootContext::GetContext<ViewDataSellingItem>();  // "SellingItem"
//   // a label bound to "SellingItem.CarName" now shows selling->CarName
//
// A context class's name is its type name with "ViewData" taken out. Lookups never throw: a
// failure inside one becomes an error line and gives nothing. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/binding/data_context.h"
#include "engine/runtime/containers.h"

class QorRootContext : public DataContext {
  REFLECTED;

 public:
  // The root in the loaded scenes, brought up with the screen manager's UI when missing.
  static QorRootContext* FirstInstance();
  // The root already found, without searching.
  static QorRootContext* Cached();

  template <class T>
  static T* AddContext(bool forced = false) {
    return dynamic_cast<T*>(AddContext(GetName<T>(), New<T>(), forced));
  }
  template <class T>
  static T* AddContext(Ptr<Object> context, bool forced) {
    return dynamic_cast<T*>(AddContext(GetName<T>(), std::move(context), forced));
  }
  template <class T>
  static T* FindContext() {
    return dynamic_cast<T*>(FindContext(GetName<T>()));
  }
  template <class T>
  static T* GetContext() {
    if (T* found = FindContext<T>()) return found;
    return AddContext<T>(false);
  }
  template <class T>
  static void RemoveContext() {
    RemoveContext(GetName<T>());
  }
  static void RemoveContext(Object* context);
  // Empties the current context and disposes and drops every named context.
  static void Clear();

  template <class T>
  static std::string GetName() {
    return NameOf(T::StaticType().Name());
  }
  static std::string GetName(const Object* context);
  static std::string NameOf(std::string_view type_name);

  // By-name forms of the registry (the templates above use these).
  static Object* AddContext(const std::string& name, Ptr<Object> context, bool forced);
  static Object* FindContext(const std::string& name);
  static void RemoveContext(const std::string& name);

  // Replaces the current context; disposes the old one when it is a disposable context.
  // Bindings keep what they found until they are updated.
  void SetCurrentContext(Ptr<Object> context);
  const Map<std::string, Ptr<Object>>& Contexts() const { return *contexts_; }

  using DataContext::FindProperty;
  using DataContext::FindSubContext;
  PropertyBase* FindProperty(std::string_view path, const std::type_info* type,
                             BindingBase* asker = nullptr) override;
  PropertyBase* FindEnumProperty(std::string_view path, BindingBase* asker = nullptr) override;
  Command* FindCommand(std::string_view path, BindingBase* asker = nullptr) override;
  CollectionBase* FindCollection(std::string_view path, BindingBase* asker = nullptr) override;
  VariableContext* FindVariableContext(std::string_view path,
                                       BindingBase* asker = nullptr) override;
  Object* FindSubContext(std::string_view path, BindingBase* asker = nullptr) override;

  void Awake() override;

 private:
  template <class R, class F>
  R* Lookup(std::string_view path, BindingBase* asker, const char* what, F&& ask);

  // A data context per named context that walks it, made on first use.
  DataContext* WalkerFor(Object* context);
  void DropWalker(Object* context);

  Ptr<Map<std::string, Ptr<Object>>> contexts_ = New<Map<std::string, Ptr<Object>>>();
  Ptr<Map<Object*, Ptr<DataContext>>> walkers_ = New<Map<Object*, Ptr<DataContext>>>();
};

// A context that holds resources: the root disposes it when it is replaced or cleared.
class IDisposableContext {
 public:
  virtual ~IDisposableContext() = default;
  virtual void Dispose() = 0;
};
