// The tables that describe every generated record: its fields, their wire types and where
// each value lives inside the object. The codec, comparison, hashing, the text form and
// access by field name all work from these tables, so generated code is only data and
// accessors. Included by generated sources; callers use record.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"

namespace wire {

class Record;

// How a value is held and which wire type carries it.
enum class Kind : uint8_t {
  Bool,
  Byte,
  I16,
  I32,
  I64,
  Double,
  String,
  Binary,
  Enum,  // held as its int32_t value; any value survives
  Record,
  List,
  Set,
  Map,
};

struct EnumEntry {
  int32_t value;
  std::string_view name;
};

struct EnumInfo {
  std::string_view name;
  const EnumEntry* entries;
  uint32_t count;

  // The name of a value, empty when the enumeration does not name it.
  std::string_view NameOf(int32_t value) const;
  bool ValueOf(std::string_view name, int32_t& out) const;
};

// Construction and destruction of one C++ value type in raw storage, and, for pointer
// types, storing and reading the object behind the Ptr.
struct SlotOps {
  size_t size;
  size_t align;
  void (*construct)(void* slot);
  void (*destroy)(void* slot);
  // Pointer kinds only: the object held by the Ptr in `slot`, and storing one (which must
  // be of the slot's type).
  Object* (*get)(const void* slot);
  void (*put)(void* slot, Object* object);
};

// Generic operations on one container type.
struct ContainerOps {
  Ptr<Object> (*make)(size_t reserve);
  bool (*is)(const Object& object);
  size_t (*size)(const Object& object);
  // Lists: a new default element at the end, filled in place (null for lists of bool).
  void* (*append)(Object& list);
  // Sets, and lists of bool: moves the value in `slot` in (a set drops a repeated value).
  void (*add)(Object& set, void* slot);
  // Maps: moves key and value in (a repeated key keeps the last value).
  void (*put)(Object& map, void* key, void* value);
  // Element i of a list or set; key or value i of a map.
  const void* (*at)(const Object& container, size_t i);
  const void* (*key_at)(const Object& map, size_t i);
};

struct RecordInfo;

struct TypeDesc {
  Kind kind;
  const SlotOps* slot;
  const EnumInfo* enum_info = nullptr;  // Enum
  const RecordInfo* record = nullptr;   // Record
  const TypeDesc* key = nullptr;        // Map
  const TypeDesc* elem = nullptr;       // List, Set; a Map's value
  const ContainerOps* ops = nullptr;    // List, Set, Map
};

struct FieldDesc {
  int16_t id;
  std::string_view name;      // as declared: startTime
  std::string_view property;  // StartTime
  const TypeDesc* type;
  uint32_t offset;  // of the value inside the record
  uint16_t index;   // position in declaration order, and of its isset flag
  bool secret;      // its value never appears in the text form
};

struct RecordInfo {
  std::string_view name;         // Price
  std::string_view cpp_name;     // wire::Price
  std::string_view thrift_name;  // module.Price
  const FieldDesc* fields;       // declaration order
  uint16_t field_count;
  const uint16_t* write_order;  // field indices by ascending id
  uint32_t isset_offset;        // of the bool flags, one per field
  int32_t kept_offset;          // of the KeptContent, or -1 when unknown fields are skipped
  Ptr<Record> (*create)();

  // By declared name or property name.
  const FieldDesc* Find(std::string_view name) const;
  // The position of an id in write_order; field_count when there is no such field.
  uint16_t PositionOf(int16_t id) const;
};

namespace schema {

template <class T>
constexpr bool kIsPtr = false;
template <class T>
constexpr bool kIsPtr<Ptr<T>> = true;

template <class T>
Object* GetObject(const void* slot) {
  if constexpr (kIsPtr<T>) {
    return static_cast<const T*>(slot)->get();
  } else {
    return nullptr;
  }
}
template <class T>
void PutObject(void* slot, Object* object) {
  if constexpr (kIsPtr<T>) {
    using Target = typename T::element_type;
    *static_cast<T*>(slot) = T(static_cast<Target*>(object));
  }
}

template <class T>
inline constexpr SlotOps kSlot{
    sizeof(T),
    alignof(T),
    [](void* p) { new (p) T(); },
    [](void* p) { static_cast<T*>(p)->~T(); },
    &GetObject<T>,
    &PutObject<T>,
};

template <class T>
struct ListOps {
  using C = List<T>;
  static constexpr ContainerOps kOps{
      [](size_t n) -> Ptr<Object> {
        auto list = New<C>();
        list->reserve(n);
        return list;
      },
      [](const Object& o) { return dynamic_cast<const C*>(&o) != nullptr; },
      [](const Object& o) { return static_cast<const C&>(o).size(); },
      [](Object& o) -> void* {
        auto& items = static_cast<C&>(o).Items();
        items.emplace_back();
        return &items.back();
      },
      nullptr,
      nullptr,
      [](const Object& o, size_t i) -> const void* { return &static_cast<const C&>(o).Items()[i]; },
      nullptr,
  };
};

// std::vector<bool> has no element addresses: elements go in by value and are read through
// two constants.
template <>
struct ListOps<bool> {
  using C = List<bool>;
  static constexpr bool kFalse = false;
  static constexpr bool kTrue = true;
  static constexpr ContainerOps kOps{
      [](size_t n) -> Ptr<Object> {
        auto list = New<C>();
        list->reserve(n);
        return list;
      },
      [](const Object& o) { return dynamic_cast<const C*>(&o) != nullptr; },
      [](const Object& o) { return static_cast<const C&>(o).size(); },
      nullptr,
      [](Object& o, void* v) { static_cast<C&>(o).Add(*static_cast<bool*>(v)); },
      nullptr,
      [](const Object& o, size_t i) -> const void* {
        return static_cast<const C&>(o).Items()[i] ? &kTrue : &kFalse;
      },
      nullptr,
  };
};

template <class T>
struct SetOps {
  using C = Set<T>;
  static constexpr ContainerOps kOps{
      [](size_t n) -> Ptr<Object> {
        auto set = New<C>();
        set->reserve(n);
        return set;
      },
      [](const Object& o) { return dynamic_cast<const C*>(&o) != nullptr; },
      [](const Object& o) { return static_cast<const C&>(o).size(); },
      nullptr,
      [](Object& o, void* v) { static_cast<C&>(o).Add(std::move(*static_cast<T*>(v))); },
      nullptr,
      [](const Object& o, size_t i) -> const void* { return &static_cast<const C&>(o).Items()[i]; },
      nullptr,
  };
};

template <class K, class V>
struct MapOps {
  using C = Map<K, V>;
  static constexpr ContainerOps kOps{
      [](size_t n) -> Ptr<Object> {
        auto map = New<C>();
        map->reserve(n);
        return map;
      },
      [](const Object& o) { return dynamic_cast<const C*>(&o) != nullptr; },
      [](const Object& o) { return static_cast<const C&>(o).size(); },
      nullptr,
      nullptr,
      [](Object& o, void* k, void* v) {
        static_cast<C&>(o).Set(std::move(*static_cast<K*>(k)), std::move(*static_cast<V*>(v)));
      },
      [](const Object& o, size_t i) -> const void* {
        return &(static_cast<const C&>(o).begin() + static_cast<std::ptrdiff_t>(i))->second;
      },
      [](const Object& o, size_t i) -> const void* {
        return &(static_cast<const C&>(o).begin() + static_cast<std::ptrdiff_t>(i))->first;
      },
  };
};

template <class T>
Ptr<Record> Create() {
  return New<T>();
}

// The shared descriptions of the plain types.
extern const TypeDesc kBool;
extern const TypeDesc kByte;
extern const TypeDesc kI16;
extern const TypeDesc kI32;
extern const TypeDesc kI64;
extern const TypeDesc kDouble;
extern const TypeDesc kString;
extern const TypeDesc kBinary;

// Makes generated records findable by name (see FindRecord).
struct Registration {
  Registration(const RecordInfo* const* infos, size_t count);
};

}  // namespace schema
}  // namespace wire
