// Callbacks and events with owners.
//
//   Event<int> changed;
//   changed += {this, &Hud::OnFunds};            // skipped once its owner is gone
//   changed += {this, [this](int funds) { ... }};
//   changed += {Keep{model}, [model](int) { ... }};  // keeps `model` alive until removed
//   changed += &FreeFunction;                    // or a lambda without captures
//   changed += [this](int) {};                   // does not compile: a capture needs an owner
//   changed.Fire(5);
//
// A delegate is an immutable list of handlers in subscription order; subscribing makes a new
// list, so a handler may subscribe, unsubscribe or fire the same delegate while it runs
// without affecting the call in progress. Fire skips a handler whose owner was freed or
// destroyed: with a warning while it is still subscribed (its owner went without
// unsubscribing), silently when it was unsubscribed during the call (a screen that an earlier
// handler closed, and that let go of the event as it closed). An exception of a handler
// reaches the caller of Fire.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <source_location>
#include <type_traits>
#include <vector>

#include "engine/runtime/object.h"

// Holds an owner strongly: the handler keeps it alive instead of watching it.
// Scene objects and components belong to their scene: a handler that kept one alive would
// outlive its destruction (and one kept by its own event would never be freed).
template <class T>
concept Keepable = !requires { typename T::StrevoEngineObject; };

struct Keep {
  template <class T>
  Keep(T* p) : object(p) {
    static_assert(Keepable<T>, "subscribe a component or scene object with {this, ...}");
  }
  template <class T>
  Keep(const Ptr<T>& p) : object(p) {
    static_assert(Keepable<T>, "subscribe a component or scene object with {this, ...}");
  }
  Ptr<Object> object;
};

namespace detail {
// Writes the warning about a skipped handler.
void WarnSkippedHandler(bool owner_destroyed, const char* where, const Object* owner);
// A new handler's id, never 0.
uint64_t NextHandlerId() noexcept;
std::string TypeNameOf(const Object* owner);
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  class Handler {
   public:
    // A member function called on its owner.
    template <class C, class M>
      requires std::is_member_function_pointer_v<M> && std::is_base_of_v<Object, C>
    Handler(C* owner, M method, std::source_location where = std::source_location::current())
        : where_(where.function_name()), has_owner_(true) {
      SetOwner(owner);
      static_assert(sizeof(M) <= sizeof(method_id_));
      std::memcpy(method_id_, &method, sizeof(M));
      call_ = [method](Object* o, A... args) -> R {
        return std::invoke(method, static_cast<C*>(o), std::forward<A>(args)...);
      };
    }
    template <class C, class M>
      requires std::is_member_function_pointer_v<M> && std::is_base_of_v<Object, C>
    Handler(const Ptr<C>& owner, M method,
            std::source_location where = std::source_location::current())
        : Handler(owner.get(), method, where) {}

    // A callable that runs only while its owner lives.
    template <class C, class F>
      requires(!std::is_member_function_pointer_v<F>) && std::is_base_of_v<Object, C> &&
                  std::is_invocable_r_v<R, F&, A...>
    Handler(C* owner, F fn, std::source_location where = std::source_location::current())
        : where_(where.function_name()), has_owner_(true) {
      SetOwner(owner);
      call_ = [fn = std::move(fn)](Object*, A... args) mutable -> R {
        return fn(std::forward<A>(args)...);
      };
    }
    template <class C, class F>
      requires(!std::is_member_function_pointer_v<F>) && std::is_base_of_v<Object, C> &&
              std::is_invocable_r_v<R, F&, A...>
    Handler(const Ptr<C>& owner, F fn, std::source_location where = std::source_location::current())
        : Handler(owner.get(), std::move(fn), where) {}

    // A callable whose owner it keeps alive.
    template <class F>
      requires std::is_invocable_r_v<R, F&, A...>
    Handler(Keep keep, F fn, std::source_location where = std::source_location::current())
        : keep_(std::move(keep.object)), where_(where.function_name()) {
      call_ = [fn = std::move(fn)](Object*, A... args) mutable -> R {
        return fn(std::forward<A>(args)...);
      };
    }

    // A free function, or a lambda without captures.
    template <class F>
      requires std::is_convertible_v<F, R (*)(A...)>
    Handler(F fn, std::source_location where = std::source_location::current())
        : where_(where.function_name()) {
      R (*f)(A...) = fn;
      std::memcpy(method_id_, &f, sizeof(f));
      call_ = [f](Object*, A... args) -> R { return f(std::forward<A>(args)...); };
    }

    Handler(const Handler& o)
        : id_(o.id_),
          call_(o.call_),
          weak_(o.weak_),
          keep_(o.keep_),
          where_(o.where_),
          method_id_{o.method_id_[0], o.method_id_[1]},
          has_owner_(o.has_owner_) {
      if (weak_) weak_->Retain();
    }
    Handler(Handler&& o) noexcept
        : id_(o.id_),
          call_(std::move(o.call_)),
          weak_(std::exchange(o.weak_, nullptr)),
          keep_(std::move(o.keep_)),
          where_(o.where_),
          method_id_{o.method_id_[0], o.method_id_[1]},
          has_owner_(o.has_owner_) {}
    Handler& operator=(Handler o) noexcept {
      std::swap(id_, o.id_);
      std::swap(call_, o.call_);
      std::swap(weak_, o.weak_);
      std::swap(keep_, o.keep_);
      std::swap(where_, o.where_);
      std::swap(method_id_, o.method_id_);
      std::swap(has_owner_, o.has_owner_);
      return *this;
    }
    ~Handler() {
      if (weak_) weak_->Release();
    }

    // The owner when it is alive; null for free functions and kept owners.
    Object* LiveOwner() const noexcept {
      if (!weak_ || !weak_->target || weak_->target->IsDestroyed()) return nullptr;
      return weak_->target;
    }
    bool IsSafe() const noexcept { return !has_owner_ || LiveOwner(); }
    bool Owns(const Object* o) const noexcept {
      return (has_owner_ && weak_ && weak_->target == o) || keep_.raw() == o;
    }
    bool SameTarget(const Handler& o) const noexcept {
      return weak_ == o.weak_ && keep_.raw() == o.keep_.raw() &&
             std::memcmp(method_id_, o.method_id_, sizeof(method_id_)) == 0 &&
             (method_id_[0] | method_id_[1]) != 0;
    }
    // The subscription this handler is, shared by its copies in later lists.
    uint64_t Id() const noexcept { return id_; }
    R Call(A... args) const { return call_(LiveOwner(), std::forward<A>(args)...); }
    // Logs why Fire passes this handler by.
    void WarnSkipped() const {
      detail::WarnSkippedHandler(weak_ != nullptr, where_, weak_ ? weak_->target : nullptr);
    }

   private:
    void SetOwner(Object* owner) {
      if (!owner) return;
      weak_ = owner->WeakHandle();
      weak_->Retain();
      // A handler held by its own owner must not keep the weak block's copy of the
      // handler list alive past the owner: nothing to do here, the list is the delegate's.
    }
    void SetOwner(const Object* owner) { SetOwner(const_cast<Object*>(owner)); }

    uint64_t id_ = detail::NextHandlerId();
    std::function<R(Object*, A...)> call_;
    detail::WeakBlock* weak_ = nullptr;
    Ptr<Object> keep_;
    const char* where_ = "";
    uintptr_t method_id_[2] = {0, 0};
    bool has_owner_ = false;
  };

  Delegate() = default;
  Delegate(std::nullptr_t) {}
  Delegate(Handler h) { *this += std::move(h); }

  // Subscribes a handler at the end.
  Delegate& operator+=(Handler h) {
    auto next = std::make_shared<std::vector<Handler>>();
    if (list_) *next = *list_;
    next->push_back(std::move(h));
    list_ = std::move(next);
    return *this;
  }
  // Removes the last handler with the same owner and member function (or free function).
  Delegate& operator-=(const Handler& h) {
    if (!list_) return *this;
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].SameTarget(h)) {
        auto next = std::make_shared<std::vector<Handler>>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = next->empty() ? nullptr : std::move(next);
        break;
      }
    }
    return *this;
  }
  // Removes every handler that the object owns or keeps.
  void RemoveOwner(const Object* owner) {
    if (!list_) return;
    auto next = std::make_shared<std::vector<Handler>>(*list_);
    std::erase_if(*next, [owner](const Handler& h) { return h.Owns(owner); });
    list_ = next->empty() ? nullptr : std::move(next);
  }
  void Clear() noexcept { list_.reset(); }

  explicit operator bool() const noexcept { return list_ && !list_->empty(); }
  size_t HandlerCount() const noexcept { return list_ ? list_->size() : 0; }

  // Calls every handler whose owner lives, in order; returns the last called handler's
  // result, or R() when none ran.
  R Fire(A... args) const {
    if (!list_) return Default();
    auto snapshot = list_;
    if constexpr (std::is_void_v<R>) {
      for (const Handler& h : *snapshot) {
        if (!h.IsSafe()) {
          WarnIfStillSubscribed(h);
          continue;
        }
        h.Call(args...);
      }
    } else {
      R result{};
      for (const Handler& h : *snapshot) {
        if (!h.IsSafe()) {
          WarnIfStillSubscribed(h);
          continue;
        }
        result = h.Call(args...);
      }
      return result;
    }
  }

  // Calls the handlers without warnings. A handler whose owner is gone is still passed by:
  // no callback reaches a freed or destroyed object.
  void CallIfValid(A... args) const {
    if (!list_) return;
    auto snapshot = list_;
    for (const Handler& h : *snapshot) {
      if (h.IsSafe()) h.Call(args...);
    }
  }

  // Empties `d` first, then calls what it held.
  static void ClearAndCallCopy(Delegate& d, A... args) {
    Delegate copy = std::move(d);
    d.Clear();
    copy.CallIfValid(args...);
  }

 private:
  static R Default() {
    if constexpr (!std::is_void_v<R>) return R{};
  }
  // A skipped handler that is still in the current list is one whose owner went without
  // unsubscribing; one that a handler before it unsubscribed is no fault.
  void WarnIfStillSubscribed(const Handler& h) const {
    if (!list_) return;
    for (const Handler& current : *list_) {
      if (current.Id() == h.Id()) {
        h.WarnSkipped();
        return;
      }
    }
  }
  std::shared_ptr<const std::vector<Handler>> list_;
};

// A multicast event or a callback parameter: `Event<int>`, `Callback<>`.
template <class... A>
using Event = Delegate<void(A...)>;
template <class... A>
using Callback = Delegate<void(A...)>;
// A callback with a result: `Func<bool(Ptr<Error>)>`.
template <class Sig>
using Func = Delegate<Sig>;
