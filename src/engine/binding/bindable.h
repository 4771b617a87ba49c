// What view models are made of: contexts whose members are found by name, properties with
// a change event, collections, variable contexts and commands. Each member is one line:
//
//   class VMGarage : public BindingContext {
//    public:
//     Property<int> funds{this, "Funds"};
//     Collection<Ptr<VMCar>> cars{this, "Cars"};
//     VariableContext selected{this, "Selected"};
//     Command buy{this, "Buy", [this] { Buy(); }};
//   };
//
// Paths such as "Selected.Name" or "Cars.2.Price" walk these members (the lookups are in
// data_context.h). Main thread only.
#pragma once

#include <charconv>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/value.h"

class BindingContext;
class BindingBase;

// A member of a context, known by name.
class BindableMember {
 public:
  BindableMember(BindingContext* owner, std::string_view name);
  virtual ~BindableMember();
  BindableMember(const BindableMember&) = delete;
  BindableMember& operator=(const BindableMember&) = delete;
  const std::string& MemberName() const { return name_; }
  // The context the member belongs to: hold it by Ref to learn when the member is gone.
  BindingContext* Owner() const { return owner_; }

 private:
  BindingContext* owner_;
  std::string name_;
};

class PropertyBase : public BindableMember {
 public:
  using BindableMember::BindableMember;
  virtual const std::type_info& ValueType() const = 0;
  virtual Value Get() const = 0;
  // Converts and sets; false when the value does not convert.
  virtual bool SetValue(const Value& v) = 0;
  // Sets from text in the way the value type reads text; false (and unchanged) when the
  // text does not read as one.
  virtual bool SetFromText(std::string_view text) = 0;
  Event<> changed;
};

template <class T>
class Property : public PropertyBase {
 public:
  Property(BindingContext* owner, std::string_view name, T initial = T{})
      : PropertyBase(owner, name), value_(std::move(initial)) {}

  const T& operator()() const { return value_; }
  void Set(T v) {
    if constexpr (requires { v == value_; }) {
      if (v == value_) return;
    }
    value_ = std::move(v);
    changed.Fire();
  }
  // Changes the value without telling anyone.
  void SetSilently(T v) { value_ = std::move(v); }

  const std::type_info& ValueType() const override { return typeid(T); }
  Value Get() const override {
    if constexpr (std::is_constructible_v<Value, T>) {
      return Value(value_);
    } else {
      return Value();
    }
  }
  bool SetValue(const Value& v) override {
    if constexpr (std::is_same_v<T, bool>) {
      Set(v.AsBool());
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
      Set(static_cast<T>(v.AsInt()));
    } else if constexpr (std::is_floating_point_v<T>) {
      Set(static_cast<T>(v.AsDouble()));
    } else if constexpr (std::is_same_v<T, std::string>) {
      Set(v.AsString());
    } else {
      return false;
    }
    return true;
  }
  bool SetFromText(std::string_view text) override {
    if constexpr (std::is_same_v<T, std::string>) {
      Set(std::string(text));
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (text == "True" || text == "true")
        Set(true);
      else if (text == "False" || text == "false")
        Set(false);
      else
        return false;
      return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
      T v{};
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || p != text.data() + text.size()) return false;
      Set(v);
      return true;
    } else {
      return false;
    }
  }

 private:
  T value_;
};

class CollectionBase : public BindableMember {
 public:
  using BindableMember::BindableMember;
  virtual int Count() const = 0;
  // An item as a value (objects as objects); null out of range.
  virtual Value ItemValue(int index) const = 0;
  virtual Object* ItemObject(int index) const = 0;

  int SelectedIndex() const { return selected_; }
  // -1 selects nothing; out-of-range indices are refused.
  bool SetSelectedIndex(int index);

  Event<int, Value> item_inserted;
  Event<int> item_removed;
  Event<> items_cleared;
  Event<> items_reordered;
  Event<> refreshed;
  Event<> selection_changed;

 protected:
  void AfterRemove(int index);
  int selected_ = -1;
};

template <class T>
class Collection : public CollectionBase {
 public:
  using CollectionBase::CollectionBase;

  int Count() const override { return static_cast<int>(items_.size()); }
  const T& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
  const std::vector<T>& Items() const { return items_; }

  void Add(T item) { Insert(Count(), std::move(item)); }
  void Insert(int index, T item) {
    if (index < 0 || index > Count()) index = Count();
    items_.insert(items_.begin() + index, std::move(item));
    if (selected_ >= index) ++selected_;
    item_inserted.Fire(index, ItemValue(index));
  }
  bool RemoveAt(int index) {
    if (index < 0 || index >= Count()) return false;
    items_.erase(items_.begin() + index);
    AfterRemove(index);
    item_removed.Fire(index);
    return true;
  }
  void Clear() {
    items_.clear();
    bool had = selected_ != -1;
    selected_ = -1;
    items_cleared.Fire();
    if (had) selection_changed.Fire();
  }
  // Moves an item; the selection follows the item it was on.
  bool Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count()) return false;
    T item = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    if (selected_ == from)
      selected_ = to;
    else if (from < selected_ && to >= selected_)
      --selected_;
    else if (from > selected_ && to <= selected_)
      ++selected_;
    items_reordered.Fire();
    return true;
  }
  // Replaces every item at once and tells the bindings to refresh.
  void Reset(std::vector<T> items) {
    items_ = std::move(items);
    if (selected_ >= Count()) selected_ = -1;
    refreshed.Fire();
  }

  Value ItemValue(int index) const override {
    if (index < 0 || index >= Count()) return Value();
    if constexpr (std::is_constructible_v<Value, const T&>) {
      return Value(items_[index]);
    } else {
      return Value();
    }
  }
  Object* ItemObject(int index) const override {
    if (index < 0 || index >= Count()) return nullptr;
    if constexpr (requires(const T& t) { t.get(); }) {
      return items_[index].get();
    } else {
      return nullptr;
    }
  }

 private:
  std::vector<T> items_;
};

// Holds one nested context; replacing it re-binds the bindings that went through it.
class VariableContext : public BindableMember {
 public:
  VariableContext(BindingContext* owner, std::string_view name, Ptr<Object> initial = nullptr)
      : BindableMember(owner, name), value_(std::move(initial)) {}
  Object* Get() const { return value_.get(); }
  void Set(Ptr<Object> value);
  // A binding whose path went through this context (it is re-bound on replacement).
  void AddDependent(BindingBase* binding);
  Event<> changed;

 private:
  Ptr<Object> value_;
  std::vector<Ref<BindingBase>> dependents_;
};

// A parameterless action.
class Command : public BindableMember {
 public:
  Command(BindingContext* owner, std::string_view name, std::function<void()> run)
      : BindableMember(owner, name), run_(std::move(run)) {}
  void Execute() const {
    if (run_) run_();
  }

 private:
  std::function<void()> run_;
};

// A context: an object whose bindable members can be found by name.
class BindingContext : public Object {
 public:
  BindableMember* FindMember(std::string_view name) const;
  const std::vector<BindableMember*>& Members() const { return members_; }

 private:
  friend class BindableMember;
  std::vector<BindableMember*> members_;
};
