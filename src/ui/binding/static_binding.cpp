/*
 * Turns a path written on a scene object into the property, command, collection or context it
 * names. UpdatePath first puts the master paths above the object in front of the path,
 * FindContexts lists the data contexts from the nearest outwards, and FindInContexts asks them in
 * that order until one answers. The public finders differ in the question they ask and in whether
 * the view model above the object is tried afterwards. UnknownTypeProperty holds a property whose
 * value type is known only at run time and converts its value. The caches are shared by all
 * lookups without a lock, so lookups must stay on one thread.
 */
#include "ui/binding/static_binding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "ui/binding/qor_root_context.h"
#include "ui/screens/view_model_abstract.h"

namespace {

// The outer key of both maps is the object's full name from Key. The paths map then goes from the
// path as written to the resolved one. The buffer holds the result of the latest FindContexts call
// and is overwritten by the next.
struct Caches {
  std::unordered_map<std::string, std::vector<Ref<DataContext>>> contexts;
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> paths;
  std::vector<DataContext*> buffer;
};

// Built on first call, so static initialisers in other source files can use it whatever order they
// run in.
Caches& TheCaches() {
  static Caches c;
  return c;
}

// Data contexts and master paths empty the caches when they are made.
const bool kHooked = [] {
  // A new context may sit nearer to an object than the ones cached for it, and a new master path
  // changes resolved paths, so both maps are dropped whole. The bool exists only to run this at
  // start-up.
  DataContext::CachesHook() = [] {
    StaticBindingAbstract::ClearCache();
    GetComponentWrapper::CleanCache();
  };
  return true;
}();

template <class T>
bool Is(const std::type_info& t) {
  return t == typeid(T);
}

bool IsFloating(const std::type_info& t) {
  return Is<float>(t) || Is<double>(t);
}

// Seven digits hide the error of widening a float: 0.1f prints as 0.1, not 0.100000001. Values
// that need more digits before the point switch to exponent form, so a float of 10000000 prints as
// 1e+07.
std::string NumberText(const Value& v, const std::type_info& t) {
  if (!IsFloating(t)) return std::to_string(v.AsInt());
  std::ostringstream s;
  s.precision(Is<float>(t) ? 7 : 15);
  s << v.AsDouble();
  return s.str();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The untyped holder

UnknownTypeProperty::~UnknownTypeProperty() {
  // The property may outlive this holder, so the handler has to come off it here.
  Clear();
}

// The fixed-width names are aliases that differ by platform: int64_t may be long or long long,
// which typeid tells apart, so both spellings are listed.
bool UnknownTypeProperty::IsSupported(const std::type_info& t, bool with_bool) {
  if (Is<bool>(t)) return with_bool;
  return Is<std::string>(t) || Is<int>(t) || Is<float>(t) || Is<double>(t) || Is<int64_t>(t) ||
         Is<uint64_t>(t) || Is<unsigned>(t) || Is<short>(t) || Is<unsigned short>(t) ||
         Is<int8_t>(t) || Is<uint8_t>(t) || Is<long long>(t) || Is<unsigned long long>(t);
}

// Keeps on_change, so the next Take subscribes the same handler again.
void UnknownTypeProperty::Clear() {
  if (PropertyBase* p = property.get(); p && on_change)
    binding::Unsubscribe(p->changed, *on_change);
  property.reset();
  type = nullptr;
}

// Does not unsubscribe from a property already held; call Clear first. A null argument changes
// nothing.
void UnknownTypeProperty::Take(PropertyBase* found) {
  if (!found) return;
  type = &found->ValueType();
  property = found;
  if (on_change) found->changed += *on_change;
}

std::string UnknownTypeProperty::ToString() const {
  if (!Valid()) return {};
  const Value v = property->Get();
  if (Is<bool>(*type)) return v.AsBool() ? "True" : "False";
  if (Is<std::string>(*type)) return v.AsString();
  return NumberText(v, *type);
}

// Any non-empty text is true, "False" and "0" included.
bool UnknownTypeProperty::ToBool() const {
  if (!Valid()) return false;
  const Value v = property->Get();
  if (Is<bool>(*type)) return v.AsBool();
  if (Is<std::string>(*type)) return !v.AsString().empty();
  if (IsFloating(*type)) {
    // The bound is the smallest positive float, about 1.4e-45. Every non-zero float passes, while
    // a double such as 1e-50 counts as false, and so does NaN.
    return std::abs(v.AsDouble()) >= std::numeric_limits<float>::denorm_min();
  }
  return v.AsInt() != 0;
}

// Fractions are cut towards zero, so -2.7 gives -2. An integer of 4294967301 (2^32 + 5) gives 5,
// whereas the same number as text throws.
int UnknownTypeProperty::ToInt() const {
  if (!Valid()) return 0;
  const Value v = property->Get();
  if (Is<bool>(*type)) return v.AsBool() ? 1 : 0;
  if (Is<std::string>(*type)) {
    const std::string text = v.AsString();
    int out = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be one number that fits an int: "", "+5", " 5" and "5 km" all throw.
    if (ec != std::errc() || p != text.data() + text.size()) {
      throw std::invalid_argument("not an integer: " + text);
    }
    return out;
  }
  if (IsFloating(*type)) return static_cast<int>(std::trunc(v.AsDouble()));
  // Wider integers keep their low 32 bits.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v.AsInt())));
}

void UnknownTypeProperty::SetTextValue(std::string_view text) const {
  if (PropertyBase* p = property.get(); p && type) p->SetFromText(text);
}

// ---------------------------------------------------------------------------------------------
// Paths and contexts

void StaticBindingAbstract::ClearCache() {
  TheCaches().contexts.clear();
  TheCaches().paths.clear();
}

// Drops only the object's context list; its resolved paths stay until ClearCache.
void StaticBindingAbstract::ClearCacheForGO(SceneObject* object) {
  TheCaches().contexts.erase(Key(object));
}

std::string StaticBindingAbstract::Key(const SceneObject* object) {
  return ObjectExtensions::GetFullName(object, "/", true);
}

DataContext* StaticBindingAbstract::FindFirstParentContext(SceneObject* object, bool only_root,
                                                           bool exclude_this) {
  if (!object) return nullptr;
  const TypeInfo& type = only_root ? QorRootContext::StaticType() : DataContext::StaticType();
  return static_cast<DataContext*>(
      ObjectExtensions::SlowlyGetFirstParentByType(object, type, exclude_this));
}

// Prefixes are added from the object upwards, so the outermost ends up first: "Name" below a
// master path "Items", itself below "Shop", becomes "Shop.Items.Name". The result is cached on
// each call, whatever use_cache the caller was given.
std::string StaticBindingAbstract::UpdatePath(SceneObject* object, std::string_view path) {
  const std::string key = Key(object);
  auto& per_object = TheCaches().paths[key];
  const std::string written(path);
  if (auto it = per_object.find(written); it != per_object.end()) return it->second;
  // The dot is taken off while prefixes are added and put back at the end, so ".Name" below "Shop"
  // becomes ".Shop.Name".
  const bool rooted = !path.empty() && path.front() == '.';
  std::string result(rooted ? path.substr(1) : path);
  // The nearest context ends the climb, for rooted paths too. A master path on the context's own
  // object still counts, because the check comes after the prefix. With no context the climb goes
  // on to the top.
  DataContext* context = FindFirstParentContext(object, false, false);
  SceneObject* stop = context ? context->GameObject() : nullptr;
  for (SceneObject* level = object; level; level = level->Parent()) {
    if (auto* m = level->GetComponent<MasterPath>(); m && !m->path.empty()) {
      result = m->path + "." + result;
    }
    // No view model of the game extends paths with a prefix of its own.
    if (level == stop) break;
  }
  if (rooted) result = "." + result;
  per_object[written] = result;
  return result;
}

// The returned list is the shared buffer, valid only until the next call.
const std::vector<DataContext*>& StaticBindingAbstract::FindContexts(SceneObject* object,
                                                                     std::string_view resolved,
                                                                     bool use_cache) {
  Caches& c = TheCaches();
  c.buffer.clear();
  const std::string key = Key(object);
  if (use_cache) {
    if (auto it = c.contexts.find(key); it != c.contexts.end()) {
      // Contexts destroyed since are passed by.
      for (const auto& r : it->second) {
        if (r.get()) c.buffer.push_back(r.get());
      }
      return c.buffer;
    }
  }
  const bool only_root = !resolved.empty() && resolved.front() == '.';
  // The first search includes the object itself. Later ones start at the context just found and
  // must exclude its object, or they would find the same context forever.
  for (DataContext* ctx = FindFirstParentContext(object, only_root, false); ctx;
       ctx = FindFirstParentContext(ctx->GameObject(), only_root, true)) {
    c.buffer.push_back(ctx);
  }
  // An object without a parent is not reported, since it has nothing above it to search.
  if (object && object->Parent() && c.buffer.empty()) {
    Log::Info("No contexts found.\n\tGO FULL name [" + key + "]");
  }
  if (use_cache) {
    auto& stored = c.contexts[key];
    stored.clear();
    for (DataContext* d : c.buffer) stored.emplace_back(d);
  }
  return c.buffer;
}

// The first non-null answer wins, so a nearer context hides an outer one that knows the same path.
template <class R, class Ask>
R* StaticBindingAbstract::FindInContexts(SceneObject* object, std::string_view path, bool use_cache,
                                         Ask&& ask) {
  if (!object || path.empty()) return nullptr;
  const std::string resolved = UpdatePath(object, path);
  // A copy, because ask may run code that starts another lookup, which would overwrite the shared
  // buffer during the loop.
  const std::vector<DataContext*> contexts = FindContexts(object, resolved, use_cache);
  std::string_view clean = resolved;
  if (!clean.empty() && clean.front() == '.') clean.remove_prefix(1);
  for (DataContext* ctx : contexts) {
    if (R* r = ask(ctx, clean)) return r;
  }
  // After a miss the next lookup climbs the parents again instead of reusing a list that did not
  // help.
  ClearCacheForGO(object);
  return nullptr;
}

namespace {
DeprecatedViewModelAbstract* ScreenAbove(SceneObject* object) {
  return ObjectExtensions::SlowlyGetFirstParentByType<DeprecatedViewModelAbstract>(object, false);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Properties

PropertyBase* StaticPropertyBinding::FindPropertyOfType(SceneObject* object, std::string_view path,
                                                        const std::type_info* type,
                                                        bool use_cache) {
  if (!object || path.empty()) return nullptr;
  if (PropertyBase *p = FindInContexts<PropertyBase>(
          object, path, use_cache,
          [type](DataContext* c, std::string_view p) { return c->FindProperty(p, type); })) {
    return p;
  }
  DeprecatedViewModelAbstract* screen = ScreenAbove(object);
  if (!screen) return nullptr;
  PropertyBase* p = screen->FindPropertyBase(UpdatePath(object, path));
  // The view model is asked without a type, so the type is checked here; a null type accepts any
  // property.
  return p && (!type || p->ValueType() == *type) ? p : nullptr;
}

// Returns null only for an empty path. When nothing suitable is found the holder comes back empty.
std::unique_ptr<UnknownTypeProperty> StaticPropertyBinding::FindUnknownTypeProperty(
    SceneObject* object, std::string_view path, std::optional<Event<>::Handler> on_change,
    bool use_cache) {
  if (path.empty()) return nullptr;
  auto holder = std::make_unique<UnknownTypeProperty>();
  FindUnknownTypeProperty(object, path, *holder, std::move(on_change), use_cache);
  return holder;
}

void StaticPropertyBinding::FindUnknownTypeProperty(SceneObject* object, std::string_view path,
                                                    UnknownTypeProperty& holder,
                                                    std::optional<Event<>::Handler> on_change,
                                                    bool use_cache) {
  // Must come before on_change is replaced, since unsubscribing needs the old handler. Without a
  // new handler the old one is kept and subscribed to the new property.
  holder.Clear();
  if (path.empty()) return;
  if (on_change) holder.on_change = std::move(on_change);
  PropertyBase* p = FindPropertyOfType(object, path, nullptr, use_cache);
  if (p && UnknownTypeProperty::IsSupported(p->ValueType(), true)) holder.Take(p);
}

// Asks the data contexts only; the view model is not tried.
Object* StaticPropertyBinding::FindSubContextObject(SceneObject* object, std::string_view path,
                                                    bool use_cache) {
  return FindInContexts<Object>(object, path, use_cache, [](DataContext* c, std::string_view p) {
    return c->FindSubContext(p);
  });
}

VariableContext* StaticPropertyBinding::FindContextVariable(SceneObject* object,
                                                            std::string_view path, bool use_cache) {
  if (!object || path.empty()) return nullptr;
  if (VariableContext *v = FindInContexts<VariableContext>(
          object, path, use_cache,
          [](DataContext* c, std::string_view p) { return c->FindVariableContext(p); })) {
    return v;
  }
  DeprecatedViewModelAbstract* screen = ScreenAbove(object);
  return screen ? screen->FindVariableContext(UpdatePath(object, path)) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Commands and collections

Command* StaticCommandBinding::FindCommandInContexts(SceneObject* object, BindingBase* caller,
                                                     std::string_view path, bool use_cache) {
  return FindInContexts<Command>(
      object, path, use_cache,
      [caller](DataContext* c, std::string_view p) { return c->FindCommand(p, caller); });
}

// True means that a command was found and Execute was called, not that it had an effect.
bool StaticCommandBinding::FindAndExecuteCommand(SceneObject* object, BindingBase* caller,
                                                 std::string_view path, bool use_cache) {
  if (!object || path.empty()) return false;
  Command* c = FindCommandInContexts(object, caller, path, use_cache);
  if (!c) return false;
  c->Execute();
  return true;
}

// Goes straight to the view model and skips the data contexts. The method is chosen by path and
// number of arguments; the argument types are not checked here.
bool StaticCommandBinding::FindAndExecuteScreenControllerCommand(SceneObject* object,
                                                                 std::string_view path,
                                                                 const std::vector<Value>& args) {
  if (!object || path.empty()) return false;
  DeprecatedViewModelAbstract* screen = ScreenAbove(object);
  if (!screen) return false;
  const MethodInfo* m =
      screen->FindCommand(UpdatePath(object, path), static_cast<int>(args.size()));
  if (!m || !m->invoke) return false;
  m->invoke(*screen, args);
  return true;
}

CollectionBase* StaticCollectionBinding::FindCollection(SceneObject* object, std::string_view path,
                                                        bool use_cache) {
  if (!object || path.empty()) return nullptr;
  if (CollectionBase *c = FindInContexts<CollectionBase>(
          object, path, use_cache,
          [](DataContext* c, std::string_view p) { return c->FindCollection(p); })) {
    return c;
  }
  DeprecatedViewModelAbstract* screen = ScreenAbove(object);
  return screen ? screen->FindCollection(UpdatePath(object, path)) : nullptr;
}
