// A member of a binding context (a property, collection, variable context or command) held
// by a binding. The member lives inside its context object; holding the context by Ref tells
// when the member is gone, so a binding that outlives its context reads null instead of a
// freed member, and a context that outlives its bindings is left with no handler of theirs.
#pragma once

#include <cstddef>

#include "engine/binding/bindable.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"

template <class M>
class MemberRef {
 public:
  MemberRef() = default;
  MemberRef(std::nullptr_t) {}
  MemberRef(M* member) : member_(member), owner_(member ? member->Owner() : nullptr) {}

  M* get() const { return member_ && owner_.get() ? member_ : nullptr; }
  M* operator->() const {
    M* m = get();
    if (!m) throw NullReferenceError("binding member");
    return m;
  }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    member_ = nullptr;
    owner_ = nullptr;
  }

 private:
  M* member_ = nullptr;
  Ref<BindingContext> owner_;
};

namespace binding {
// Takes a handler off an event: by its target when it is a member function, else every
// handler of its owner.
template <class... A>
void Unsubscribe(Event<A...>& event, const typename Event<A...>::Handler& handler) {
  const size_t before = event.HandlerCount();
  event -= handler;
  if (event.HandlerCount() == before) {
    if (Object* owner = handler.LiveOwner()) event.RemoveOwner(owner);
  }
}
}  // namespace binding
