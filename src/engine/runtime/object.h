// The object model's base: one intrusive reference count under records, containers,
// services, scene objects and components.
//
//   Ptr<T>  owns (shared ownership through the object's own count).
//   Ref<T>  does not own; it reads as null once the object is freed or destroyed.
//   New<T>(args...) makes an object and hands back its first Ptr.
//
// Engine objects (scene objects, components) can be destroyed while still referenced: they
// then read as null through every Ptr and Ref at once, and stay allocated until the last
// Ptr lets go. `->` and `*` on null throw NullReferenceError, so a fault costs the current
// callback, not the process.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

class TypeInfo;
class Object;
class InjectSlotBase;
namespace ObjectHooks {
bool HasInjectSlots(const Object& object);
}
template <class T>
class Ptr;

// Thrown by `->` or `*` on a null or destroyed object.
class NullReferenceError : public std::logic_error {
 public:
  explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

// Thrown by checked container access out of range.
class IndexOutOfRangeError : public std::out_of_range {
 public:
  explicit IndexOutOfRangeError(const std::string& what) : std::out_of_range(what) {}
};

namespace detail {

// Shared by every Ref to one object; outlives the object.
struct WeakBlock {
  std::atomic<int32_t> refs{1};
  Object* target = nullptr;
  void Retain() noexcept { refs.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};

[[noreturn]] void ThrowNull(const std::type_info& type);
void AfterNew(Object* object);

// Objects count from this bias while they are constructed, so that a Ptr to `this` made
// in a constructor cannot free the object; New removes it. Objects that were not made by
// New (members, statics) keep it and are never freed by their count.
inline constexpr int32_t kConstructionBias = 1 << 28;

}  // namespace detail

class Object {
 public:
  Object() noexcept = default;
  // Copies are new objects: neither the count nor the weak block is copied.
  Object(const Object&) noexcept {}
  Object& operator=(const Object&) noexcept { return *this; }
  virtual ~Object();

  // The reflected type of the object (classes with REFLECTED override it).
  virtual const TypeInfo& Type() const;
  static const TypeInfo& StaticType();

  // True once an engine object has been destroyed; plain objects never are.
  bool IsDestroyed() const noexcept { return destroyed_; }

  // The count itself; Ptr calls these through Object, so a member of the same name in a
  // derived class cannot take their place.
  void RetainRef() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void ReleaseRef() const noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t RefCount() const noexcept {
    int32_t n = refs_.load(std::memory_order_relaxed);
    return n >= detail::kConstructionBias ? n - detail::kConstructionBias : n;
  }

  // The weak block behind every Ref to this object (main thread).
  detail::WeakBlock* WeakHandle() const;

 protected:
  // Marks an engine object as destroyed: from now on it reads as null.
  void MarkDestroyed() noexcept { destroyed_ = true; }

 private:
  template <class T, class... A>
  friend auto New(A&&... args);
  template <class T, class... A>
  friend Ptr<T> NewUninjected(A&&... args);
  friend class InjectSlotBase;
  friend class DependencyInjector;
  friend bool ObjectHooks::HasInjectSlots(const Object&);

  mutable std::atomic<int32_t> refs_{detail::kConstructionBias};
  mutable detail::WeakBlock* weak_ = nullptr;
  InjectSlotBase* inject_slots_ = nullptr;  // the object's Inject<> fields, newest first
  bool destroyed_ = false;
};

template <class T>
class Ptr {
 public:
  using element_type = T;

  Ptr() noexcept = default;
  Ptr(std::nullptr_t) noexcept {}
  Ptr(T* p) noexcept : p_(p) {
    if (p_) static_cast<const Object*>(p_)->RetainRef();
  }
  Ptr(const Ptr& o) noexcept : Ptr(o.p_) {}
  Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(const Ptr<U>& o) noexcept : Ptr(o.raw()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(Ptr<U>&& o) noexcept : p_(o.Detach()) {}
  ~Ptr() {
    if (p_) static_cast<const Object*>(p_)->ReleaseRef();
  }

  Ptr& operator=(const Ptr& o) noexcept {
    Ptr(o).Swap(*this);
    return *this;
  }
  Ptr& operator=(Ptr&& o) noexcept {
    Ptr(std::move(o)).Swap(*this);
    return *this;
  }
  Ptr& operator=(std::nullptr_t) noexcept {
    Ptr().Swap(*this);
    return *this;
  }

  // Null when unset or when the engine object was destroyed.
  T* get() const noexcept { return p_ && !p_->IsDestroyed() ? p_ : nullptr; }
  // The pointer even when destroyed: for the runtime's own bookkeeping.
  T* raw() const noexcept { return p_; }

  T* operator->() const {
    if (!get()) detail::ThrowNull(typeid(T));
    return p_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const noexcept { return get() != nullptr; }

  void Swap(Ptr& o) noexcept { std::swap(p_, o.p_); }
  T* Detach() noexcept { return std::exchange(p_, nullptr); }
  void Reset() noexcept { *this = nullptr; }

  template <class U>
  friend bool operator==(const Ptr& a, const Ptr<U>& b) noexcept {
    return a.get() == b.get();
  }
  friend bool operator==(const Ptr& a, std::nullptr_t) noexcept { return !a; }
  friend bool operator==(const Ptr& a, const T* b) noexcept { return a.get() == b; }

 private:
  T* p_ = nullptr;
};

template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) { Assign(p); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ptr<U>& p) {
    Assign(p.get());
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) {
    Assign(o.get());
  }
  Ref(const Ref& o) noexcept : block_(o.block_), p_(o.p_) {
    if (block_) block_->Retain();
  }
  Ref(Ref&& o) noexcept
      : block_(std::exchange(o.block_, nullptr)), p_(std::exchange(o.p_, nullptr)) {}
  ~Ref() {
    if (block_) block_->Release();
  }
  Ref& operator=(const Ref& o) {
    Ref(o).Swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref(std::move(o)).Swap(*this);
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    Ref().Swap(*this);
    return *this;
  }

  T* get() const noexcept { return block_ && block_->target && !p_->IsDestroyed() ? p_ : nullptr; }
  T* operator->() const {
    if (!get()) detail::ThrowNull(typeid(T));
    return p_;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  // A strong reference, null when the object is gone.
  Ptr<T> Lock() const noexcept { return Ptr<T>(get()); }

  void Swap(Ref& o) noexcept {
    std::swap(block_, o.block_);
    std::swap(p_, o.p_);
  }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) noexcept {
    return a.get() == b.get();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return !a; }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }

 private:
  void Assign(T* p) {
    if (!p) return;
    p_ = p;
    block_ = static_cast<const Object*>(p)->WeakHandle();
    block_->Retain();
  }
  detail::WeakBlock* block_ = nullptr;
  T* p_ = nullptr;
};

// Makes an object, fills its Inject<> fields (when it has any) and returns it.
template <class T, class... A>
auto New(A&&... args) {
  static_assert(std::is_base_of_v<Object, T>, "New<T> makes Object-derived types only");
  auto* raw = new T(std::forward<A>(args)...);
  Ptr<T> p(raw);
  static_cast<const Object*>(raw)->refs_.fetch_sub(detail::kConstructionBias,
                                                   std::memory_order_relaxed);
  detail::AfterNew(raw);
  return p;
}

// Makes an object without filling its Inject<> fields: the injector does that itself,
// after it has registered the new service.
template <class T, class... A>
Ptr<T> NewUninjected(A&&... args) {
  auto* raw = new T(std::forward<A>(args)...);
  Ptr<T> p(raw);
  static_cast<const Object*>(raw)->refs_.fetch_sub(detail::kConstructionBias,
                                                   std::memory_order_relaxed);
  return p;
}

// Checked downcast; null when the object is not a T.
template <class T, class U>
Ptr<T> Cast(const Ptr<U>& p) {
  return Ptr<T>(dynamic_cast<T*>(p.get()));
}
template <class T, class U>
T* Cast(U* p) {
  return dynamic_cast<T*>(p);
}

// True when the pointer is set and the object is alive.
template <class T>
bool IsAlive(const T* p) noexcept {
  return p && !static_cast<const Object*>(p)->IsDestroyed();
}

template <class T>
struct std::hash<Ptr<T>> {
  size_t operator()(const Ptr<T>& p) const noexcept { return std::hash<const void*>()(p.raw()); }
};
