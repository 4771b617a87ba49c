#include "core/injector.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/runtime/object_hooks.h"

namespace {

struct Entry {
  std::type_index type;
  Ptr<Object> instance;  // null while being created
  void (*dispose)(Object&) = nullptr;
  const TypeInfo* info = nullptr;
};

struct State {
  std::vector<Entry> entries;  // in first-request order
  std::unordered_map<std::type_index, size_t> index;
  std::vector<std::pair<std::type_index, DependencyInjector::Creator>> table;
  std::vector<InjectSlotBase*> scratch;  // reused while one object's fields are ordered
};

State& S() {
  static State state;
  return state;
}

Entry* FindEntry(const std::type_info& type) {
  auto& s = S();
  auto it = s.index.find(std::type_index(type));
  return it == s.index.end() ? nullptr : &s.entries[it->second];
}

// The object's fields in injection order: the concrete class's own fields first, then each
// base's, each group in declaration order. Fields are linked newest first as the object is
// constructed (bases before members), so the runs of one owner type come out reversed.
void GetInjectFields(InjectSlotBase* head, std::vector<InjectSlotBase*>& out) {
  out.clear();
  for (InjectSlotBase* s = head; s; s = s->Next()) out.push_back(s);
  std::reverse(out.begin(), out.end());  // construction order: base groups first
  std::vector<InjectSlotBase*> ordered;
  ordered.reserve(out.size());
  size_t end = out.size();
  while (end > 0) {
    size_t begin = end;
    while (begin > 0 && out[begin - 1]->OwnerType() == out[end - 1]->OwnerType()) --begin;
    ordered.insert(ordered.end(), out.begin() + static_cast<std::ptrdiff_t>(begin),
                   out.begin() + static_cast<std::ptrdiff_t>(end));
    end = begin;
  }
  out.swap(ordered);
}

void CreatedHook(Object& object) {
  DependencyInjector::InjectObject(object);
}

[[maybe_unused]] const bool g_hook_installed = [] {
  ObjectHooks::SetCreatedHook(&CreatedHook);
  return true;
}();

}  // namespace

InjectSlotBase::InjectSlotBase(Object* owner, const std::type_info& owner_type,
                               const std::type_info& service_type)
    : owner_type_(&owner_type), service_type_(&service_type) {
  next_ = owner->inject_slots_;
  owner->inject_slots_ = this;
}

void DependencyInjector::InjectObject(Object& object) {
  if (!object.inject_slots_) return;
  // A nested injection (a field's service injecting itself) needs its own list.
  std::vector<InjectSlotBase*> slots;
  GetInjectFields(object.inject_slots_, slots);
  for (InjectSlotBase* slot : slots) slot->Fill();
}

Ptr<Object> DependencyInjector::ResolveEntry(const std::type_info& type, const TypeInfo& info,
                                             CreateFn create, PostFn post_construct,
                                             PostFn dispose) {
  auto& s = S();
  if (Entry* e = FindEntry(type)) {
    if (!e->instance) {
      throw InjectorError("Cyclic dependency detected in " + std::string(info.FullName()));
    }
    return e->instance;
  }
  // The placeholder: an entry without instance.
  s.index.emplace(std::type_index(type), s.entries.size());
  s.entries.push_back(Entry{std::type_index(type), nullptr, dispose, &info});
  Ptr<Object> instance = create();
  Entry* e = FindEntry(type);
  e->instance = instance;
  InjectObject(*instance);
  post_construct(*instance);
  return instance;
}

void DependencyInjector::Replace(const std::type_info& type, Ptr<Object> instance,
                                 PostFn post_construct, PostFn dispose) {
  auto& s = S();
  if (Entry* e = FindEntry(type)) {
    Ptr<Object> old = std::move(e->instance);
    if (old && e->dispose) e->dispose(*old);
    e->instance = instance;
    e->dispose = dispose;
  } else {
    s.index.emplace(std::type_index(type), s.entries.size());
    s.entries.push_back(Entry{std::type_index(type), instance, dispose, nullptr});
  }
  InjectObject(*instance);
  post_construct(*instance);
  // Re-point the fields of exactly this type in every registered service.
  for (size_t i = 0; i < s.entries.size(); ++i) {
    Object* service = s.entries[i].instance.get();
    if (!service) continue;
    for (InjectSlotBase* slot = service->inject_slots_; slot; slot = slot->Next()) {
      if (slot->ServiceType() == type) slot->Assign(instance);
    }
  }
}

bool DependencyInjector::HasEntry(const std::type_info& type) {
  return FindEntry(type) != nullptr;
}

void DependencyInjector::ClearCache() {
  auto& s = S();
  std::vector<Entry> entries = std::move(s.entries);
  s.entries.clear();
  s.index.clear();
  for (Entry& e : entries) {
    if (e.instance && e.dispose) e.dispose(*e.instance);
  }
  // Null the injected fields so that services holding each other are freed.
  for (Entry& e : entries) {
    if (!e.instance) continue;
    for (InjectSlotBase* slot = e.instance->inject_slots_; slot; slot = slot->Next()) {
      slot->Clear();
    }
  }
  entries.clear();
}

void DependencyInjector::SetCreator(const std::type_info& requested, Creator creator) {
  auto& table = S().table;
  for (auto& [type, row] : table) {
    if (type == std::type_index(requested)) {
      row = std::move(creator);
      return;
    }
  }
  table.emplace_back(std::type_index(requested), std::move(creator));
}

void DependencyInjector::RemoveCreator(const std::type_info& requested) {
  std::erase_if(S().table, [&](auto& row) { return row.first == std::type_index(requested); });
}

Ptr<Object> DependencyInjector::CreateFromTable(const std::type_info& type) {
  for (auto& [t, row] : S().table) {
    if (t == std::type_index(type)) return row();
  }
  return nullptr;
}
