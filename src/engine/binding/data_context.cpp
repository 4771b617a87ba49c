/*
 * Turns dotted paths into members of the context object. Each lookup cleans the path of its depth
 * marker, adds the asker's master path, walks to the object before the last segment, and then
 * reads that segment as the kind of member wanted. Bindable members are preferred; plain reflected
 * values and methods are wrapped, and the wrappers are kept until the context is replaced.
 * Variable contexts met on the way record the asker, which is how a later replacement reaches it.
 * Setting a context updates the bindings below.
 */
#include "engine/binding/data_context.h"

#include <charconv>

#include "engine/binding/binding_base.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"

REFLECT(DataContext, Component);
REFLECT(ItemDataContext, DataContext);
REFLECT(MasterPath, Component, FIELD(path));

namespace {

// The whole text must be a number: "12" gives 12, while "12a" fails even though out may have been
// written, so callers use out only on success.
bool ParseIndex(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A reflected value that never changes, for members that are not bindable themselves.
class FixedProperty : public PropertyBase {
 public:
  FixedProperty(BindingContext* owner, std::string name, Value v, const std::type_info& type)
      : PropertyBase(owner, name), value_(std::move(v)), type_(type) {}
  const std::type_info& ValueType() const override { return type_; }
  Value Get() const override { return value_; }
  bool SetValue(const Value&) override { return false; }
  bool SetFromText(std::string_view) override { return false; }

 private:
  Value value_;
  const std::type_info& type_;
};

const std::type_info& TypeOfValue(const Value& v) {
  if (v.IsBool()) return typeid(bool);
  // Tested before the wider number check, so an integer is reported as int64_t and not as double.
  if (v.IsInt()) return typeid(int64_t);
  if (v.IsNumber()) return typeid(double);
  if (v.IsString()) return typeid(std::string);
  return typeid(void);
}

// Whether a reflected value can stand for a property of that type.
bool Fits(const Value& v, const std::type_info* type) {
  // With no type asked for, anything but null fits; null fits no type at all.
  if (!type || v.IsNull()) return !v.IsNull();
  if (*type == typeid(std::string)) return v.IsString();
  if (*type == typeid(bool)) return v.IsBool();
  if (*type == typeid(float) || *type == typeid(double)) return v.IsNumber() && !v.IsInt();
  if (*type == typeid(int) || *type == typeid(int64_t) || *type == typeid(long) ||
      *type == typeid(unsigned) || *type == typeid(short) || *type == typeid(uint8_t) ||
      *type == typeid(uint64_t)) {
    return v.IsInt();
  }
  return false;
}

// A readable property wins over a field of the same name. Object references come back as object
// values, so the walk can step through them; a null object or an unknown name gives an empty
// value.
Value Reflected(Object* o, std::string_view name) {
  if (!o) return {};
  const TypeInfo& t = o->Type();
  if (const PropertyInfo* p = t.FindProperty(name); p && p->get) return p->get(*o);
  if (const FieldInfo* f = t.FindField(name)) {
    if (f->get_reference) return Value(Ptr<Object>(f->get_reference(*o)));
    if (f->get) return f->get(*o);
  }
  return {};
}

// Owns the members wrapped for one context object.
class WrappedMembers : public BindingContext {
 public:
  // Destroyed before the BindingContext base, so the wrapped members go while their owner's member
  // list still exists.
  std::vector<std::unique_ptr<BindableMember>> members;
};

}  // namespace

BindingContext* DataContext::Wrapped() {
  if (!wrapped_) wrapped_ = New<WrappedMembers>();
  return wrapped_.get();
}

// "#2.Name" gives 2, "##.Name" gives -1 and "Name" gives -2. A marker that is no index, as in
// "#x.Name", sets failed and gives 0.
int ContextDepth(std::string_view path, bool* failed) {
  if (failed) *failed = false;
  if (path.empty() || path.front() != '#') return -2;
  size_t dot = path.find('.');
  std::string_view marker =
      path.substr(1, dot == std::string_view::npos ? path.size() - 1 : dot - 1);
  if (marker == "#") return -1;
  int depth = 0;
  if (!ParseIndex(marker, depth) || depth < 0) {
    if (failed) *failed = true;
    return 0;
  }
  return depth;
}

std::function<void()>& DataContext::CachesHook() {
  static std::function<void()> hook;
  return hook;
}

void DataContext::RunCachesHook() {
  if (CachesHook()) CachesHook()();
}

void DataContext::Awake() {
  RunCachesHook();
}

void MasterPath::Awake() {
  DataContext::RunCachesHook();
}

void DataContext::ReplaceContext(Ptr<Object> context) {
  context_ = std::move(context);
  // The wrappers hold values and targets of the old context, so they are dropped with it; Wrapped
  // makes a new owner on demand.
  wrapped_ = nullptr;
}

void DataContext::SetContext(Ptr<Object> context) {
  ReplaceContext(std::move(context));
  RebindBelow();
}

void DataContext::RebindBelow() {
  SceneObject* o = GameObject();
  if (!o) return;
  for (BindingBase* b : o->GetComponentsInChildren<BindingBase>(true)) b->UpdateBinding();
}

std::string DataContext::CleanPath(std::string_view path, BindingBase* asker) const {
  bool failed = false;
  int depth = ContextDepth(path, &failed);
  if (failed) {
    LogSink::Write(LogLevel::Warning,
                   "Failed to get binding context depth for: " + std::string(path));
  }
  // A bad marker is stripped too, so after the warning "#x.Name" is looked up as "Name" at depth
  // 0.
  if (depth != -2) {
    size_t dot = path.find('.');
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  // Unmarked and topmost paths both take the prefix of depth 0. With "Garage" as the master path
  // of depth 1, "#1.Name" becomes "Garage.Name"; without an asker there is no prefix.
  std::string master = asker ? asker->MasterPathOf(depth < 0 ? 0 : depth) : std::string();
  if (master.empty()) return std::string(path);
  if (path.empty()) return master;
  return master + "." + std::string(path);
}

// Stops before the last segment and leaves it in last for the caller. For "Cars.2.Price", "Cars"
// sets collection, "2" turns it into the item object, and "Price" remains. For "Cars.2" the walk
// ends with ok set, collection waiting and object null, so callers must test object as well as ok.
DataContext::Walk DataContext::WalkTo(std::string_view raw, BindingBase* asker) {
  Walk w;
  const std::string clean = CleanPath(raw, asker);
  std::string_view path = clean;
  if (path.empty() || !context_) return w;
  w.object = context_.get();
  while (true) {
    size_t dot = path.find('.');
    if (dot == std::string_view::npos) {
      // Copied, because path is a view into clean, which ends with this call.
      w.last = std::string(path);
      w.ok = !w.last.empty();
      return w;
    }
    std::string_view seg = path.substr(0, dot);
    path = path.substr(dot + 1);
    int index = 0;
    if (w.collection && ParseIndex(seg, index)) {
      w.object = w.collection->ItemObject(index);
      w.collection = nullptr;
    } else if (auto* ctx = dynamic_cast<BindingContext*>(w.object); ctx && ctx->FindMember(seg)) {
      BindableMember* m = ctx->FindMember(seg);
      w.collection = nullptr;
      if (auto* v = dynamic_cast<VariableContext*>(m)) {
        // Recorded before the value is read, so the asker is also known to a variable context that
        // is still empty.
        if (asker) asker->DependOn(v);
        w.object = v->Get();
      } else if (auto* c = dynamic_cast<CollectionBase*>(m)) {
        w.collection = c;
        w.object = nullptr;
        // Skips the null test at the end of the loop: object is null on purpose until the next
        // segment gives the index.
        continue;
      } else if (auto* p = dynamic_cast<PropertyBase*>(m)) {
        w.object = p->Get().AsObject().get();
      } else {
        w.object = nullptr;
      }
    } else {
      w.collection = nullptr;
      // A segment after a collection that is not an index also comes here, with a null object, and
      // ends the walk.
      w.object = Reflected(w.object, seg).AsObject().get();
    }
    if (!w.object) return w;
  }
}

BindableMember* DataContext::Member(const Walk& w) const {
  auto* ctx = dynamic_cast<BindingContext*>(w.object);
  return ctx ? ctx->FindMember(w.last) : nullptr;
}

PropertyBase* DataContext::FindProperty(std::string_view path, const std::type_info* type,
                                        BindingBase* asker) {
  Walk w = WalkTo(path, asker);
  if (!w.ok || !w.object) return nullptr;
  if (auto* p = dynamic_cast<PropertyBase*>(Member(w))) {
    // A bindable member of another type gives null; reflection is not tried in its place.
    return !type || p->ValueType() == *type ? p : nullptr;
  }
  Value v = Reflected(w.object, w.last);
  if (!Fits(v, type)) return nullptr;
  const std::type_info& t = type ? *type : TypeOfValue(v);
  auto& members = static_cast<WrappedMembers*>(Wrapped())->members;
  // The wrapper holds the value read at this lookup, so a later change of the reflected member
  // shows only after another lookup.
  members.push_back(std::make_unique<FixedProperty>(Wrapped(), w.last, v, t));
  return static_cast<PropertyBase*>(members.back().get());
}

PropertyBase* DataContext::FindEnumProperty(std::string_view path, BindingBase* asker) {
  // A reflected integer already fits the int request; the second try serves members declared as
  // int64_t properties.
  if (PropertyBase* p = FindProperty(path, &typeid(int), asker)) return p;
  return FindProperty(path, &typeid(int64_t), asker);
}

Command* DataContext::FindCommand(std::string_view path, BindingBase* asker) {
  Walk w = WalkTo(path, asker);
  if (!w.ok || !w.object) return nullptr;
  if (auto* c = dynamic_cast<Command*>(Member(w))) return c;
  const MethodInfo* m = w.object->Type().FindMethod(w.last);
  if (!m || m->arity != 0 || !m->invoke) return nullptr;
  // Held weakly, so the command does nothing once its target is gone.
  Ref<Object> target(w.object);
  auto invoke = m->invoke;
  auto& members = static_cast<WrappedMembers*>(Wrapped())->members;
  members.push_back(std::make_unique<Command>(Wrapped(), w.last, [target, invoke] {
    if (Object* o = target.get()) invoke(*o, {});
  }));
  return static_cast<Command*>(members.back().get());
}

CollectionBase* DataContext::FindCollection(std::string_view path, BindingBase* asker) {
  Walk w = WalkTo(path, asker);
  if (!w.ok || !w.object) return nullptr;
  return dynamic_cast<CollectionBase*>(Member(w));
}

VariableContext* DataContext::FindVariableContext(std::string_view path, BindingBase* asker) {
  Walk w = WalkTo(path, asker);
  if (!w.ok || !w.object) return nullptr;
  return dynamic_cast<VariableContext*>(Member(w));
}

Object* DataContext::FindSubContext(std::string_view path, BindingBase* asker) {
  Walk w = WalkTo(path, asker);
  if (!w.ok) return nullptr;
  int index = 0;
  // For a path such as "Cars.2" the last segment is the index itself.
  if (w.collection && ParseIndex(w.last, index)) return w.collection->ItemObject(index);
  if (!w.object) return nullptr;
  if (auto* v = dynamic_cast<VariableContext*>(Member(w))) {
    // The caller gets the value and not the variable context, so the asker must be recorded here
    // to be bound again when the value is replaced.
    if (asker) asker->DependOn(v);
    return v->Get();
  }
  return Reflected(w.object, w.last).AsObject().get();
}

void ItemDataContext::SetItem(Ptr<Object> item, int index) {
  // The index is set before the re-binding, so bindings that read Index while updating see the new
  // one; listeners run last, when the bindings below are already updated.
  index_ = index;
  RunCachesHook();
  SetContext(std::move(item));
  item_changed.Fire(index);
}
