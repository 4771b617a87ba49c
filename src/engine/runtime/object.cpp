#include "engine/runtime/object.h"

#include <atomic>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/object_hooks.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/type_name.h"

Object::~Object() {
  if (weak_) {
    weak_->target = nullptr;
    weak_->Release();
  }
}

const TypeInfo& Object::StaticType() {
  static const TypeInfo info = TypeInfo::Make<Object, Object>("Object", {});
  static const bool registered = (info.Register(), true);
  (void)registered;
  return info;
}

const TypeInfo& Object::Type() const {
  return StaticType();
}

detail::WeakBlock* Object::WeakHandle() const {
  if (!weak_) {
    weak_ = new detail::WeakBlock();
    weak_->target = const_cast<Object*>(this);
  }
  return weak_;
}

namespace {
ObjectHooks::CreatedHook g_created_hook = nullptr;
}  // namespace

void ObjectHooks::SetCreatedHook(CreatedHook hook) {
  g_created_hook = hook;
}

bool ObjectHooks::HasInjectSlots(const Object& object) {
  return object.inject_slots_ != nullptr;
}

namespace detail {

void ThrowNull(const std::type_info& type) {
  throw NullReferenceError("null or destroyed " + ::DemangledName(type));
}

void ThrowIndex(size_t index, size_t size) {
  throw IndexOutOfRangeError("index " + std::to_string(index) + " out of range for size " +
                             std::to_string(size));
}

void ThrowMissingKey() {
  throw IndexOutOfRangeError("key not found");
}

void AfterNew(Object* object) {
  if (g_created_hook && ObjectHooks::HasInjectSlots(*object)) g_created_hook(*object);
}

std::string TypeNameOf(const Object* owner) {
  return owner ? std::string(owner->Type().FullName()) : std::string("<freed>");
}

uint64_t NextHandlerId() noexcept {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void WarnSkippedHandler(bool had_owner, const char* where, const Object* owner) {
  std::string line;
  if (had_owner && owner) {
    line = std::string("Delegate target was destroyed in native side but exist managed object: ") +
           where + " " + TypeNameOf(owner) + "\n(subscribed in " + where + ")";
  } else if (had_owner) {
    line = std::string("Delegate target was destroyed in native side but exist managed object: ") +
           where + " <freed>";
  } else {
    line = std::string("Delegate target is null along with not static method: ") + where;
  }
  LogSink::Write(LogLevel::Warning, line);
}

}  // namespace detail
