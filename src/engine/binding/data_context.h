// Where bindings find their view models: a data context holds one context object and
// answers the six lookups by dotted path; an item data context holds one item of a list;
// a master path puts a prefix before the paths of the bindings below it.
//
// A path may begin with a depth marker: "#N." picks the (N+1)-th data context above the
// binding, "##." the topmost. Lookups never throw: a path that names nothing gives null.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/binding/bindable.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class BindingBase;

class DataContext : public Component {
  REFLECTED;

 public:
  Object* Context() const { return context_.get(); }
  // Replaces the context and re-binds every binding below this object.
  void SetContext(Ptr<Object> context);

  // A property of value type `type` (any type when null).
  // The six lookups are virtual: the UI's root context adds named contexts behind them.
  virtual PropertyBase* FindProperty(std::string_view path, const std::type_info* type,
                                     BindingBase* asker = nullptr);
  template <class T>
  Property<T>* FindProperty(std::string_view path, BindingBase* asker = nullptr) {
    return static_cast<Property<T>*>(FindProperty(path, &typeid(T), asker));
  }
  // An enumeration as its number: an int property, or an int-convertible reflected value.
  virtual PropertyBase* FindEnumProperty(std::string_view path, BindingBase* asker = nullptr);
  virtual Command* FindCommand(std::string_view path, BindingBase* asker = nullptr);
  virtual CollectionBase* FindCollection(std::string_view path, BindingBase* asker = nullptr);
  virtual VariableContext* FindVariableContext(std::string_view path, BindingBase* asker = nullptr);
  // A nested context object (a variable context's value, or a reflected object member).
  virtual Object* FindSubContext(std::string_view path, BindingBase* asker = nullptr);
  template <class T>
  T* FindSubContext(std::string_view path, BindingBase* asker = nullptr) {
    return dynamic_cast<T*>(FindSubContext(path, asker));
  }

  // The path without its depth marker, with the asker's master path of that depth in front.
  std::string CleanPath(std::string_view path, BindingBase* asker) const;

  void Awake() override;

  // Run whenever a data context or master path is made and before an item's context is
  // set: the game empties its lookup caches there.
  static std::function<void()>& CachesHook();
  static void RunCachesHook();

 protected:
  void RebindBelow();
  // Replaces the context without re-binding anything.
  void ReplaceContext(Ptr<Object> context);

 private:
  struct Walk {
    Object* object = nullptr;
    CollectionBase* collection = nullptr;
    std::string last;
    bool ok = false;
  };
  Walk WalkTo(std::string_view path, BindingBase* asker);
  BindableMember* Member(const Walk& w) const;

  Ptr<Object> context_;
  // Reflected values and methods wrapped for bindings. Their owner is replaced with the
  // context, so a binding that holds one (by its owner, see BindableMember::Owner) sees it go.
  Ptr<BindingContext> wrapped_;
  BindingContext* Wrapped();
};

class ItemDataContext : public DataContext {
  REFLECTED;

 public:
  int Index() const { return index_; }
  // Sets the item and its index, re-binds the bindings below, then runs OnItem.
  void SetItem(Ptr<Object> item, int index);
  Event<int> item_changed;

 private:
  int index_ = -1;
};

class MasterPath : public Component {
  REFLECTED;

 public:
  std::string path;
  void Awake() override;
};

// The text form of a number of depth marker, or -1 ("##") for the topmost; -2 for none.
int ContextDepth(std::string_view path, bool* failed = nullptr);
