/*
 * Gives records equality, hashing, printing and access to fields by name, driven by description
 * tables instead of code for each record type. A RecordInfo lists the fields; each FieldDesc holds
 * the offset of the value and the index of its set flag, so members are reached by address
 * arithmetic and read as the C++ type that the field's Kind names. Containers and nested records
 * recurse through the same helpers. Equality and hashing have to change together, because equal
 * records must hash alike. Registrations fill one shared registry, which the record lookups read.
 */
#include "wire/record.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "wire/schema.h"

namespace wire {

namespace schema {

// constinit makes these descriptors ready before dynamic initialisation starts, so start-up code
// in other source files can use them in any order.
constinit const TypeDesc kBool{Kind::Bool, &kSlot<bool>};
constinit const TypeDesc kByte{Kind::Byte, &kSlot<int8_t>};
constinit const TypeDesc kI16{Kind::I16, &kSlot<int16_t>};
constinit const TypeDesc kI32{Kind::I32, &kSlot<int32_t>};
constinit const TypeDesc kI64{Kind::I64, &kSlot<int64_t>};
constinit const TypeDesc kDouble{Kind::Double, &kSlot<double>};
constinit const TypeDesc kString{Kind::String, &kSlot<std::string>};
constinit const TypeDesc kBinary{Kind::Binary, &kSlot<Bytes>};

namespace {
// The maps hold views and pointers, so registered RecordInfo objects and their name texts must
// live as long as the registry.
struct Registry {
  std::vector<const RecordInfo*> all;
  std::unordered_map<std::string_view, const RecordInfo*> by_name;
  // How many records have claimed each short name. The first is stored, the second turns the entry
  // to null, and the count keeps a third from making the name findable again.
  std::unordered_map<std::string_view, int> short_count;
};
Registry& TheRegistry() {
  // Built on first use, so a Registration that runs during static initialisation finds it ready,
  // whichever source file starts first.
  static Registry registry;
  return registry;
}
}  // namespace

Registration::Registration(const RecordInfo* const* infos, size_t count) {
  Registry& r = TheRegistry();
  for (size_t i = 0; i < count; ++i) {
    const RecordInfo* info = infos[i];
    r.all.push_back(info);
    r.by_name[info->cpp_name] = info;
    r.by_name[info->thrift_name] = info;
    // A short name that two namespaces share finds nothing.
    r.by_name[info->name] = r.short_count[info->name]++ == 0 ? info : nullptr;
  }
}

}  // namespace schema

// Null means an unknown name or a shared short name, whose entry exists but holds null. The C++
// name and the thrift name work as well as the short one.
const RecordInfo* FindRecord(std::string_view name) {
  auto& r = schema::TheRegistry();
  auto it = r.by_name.find(name);
  return it == r.by_name.end() ? nullptr : it->second;
}

// The order is that in which the registrations ran, which the language does not fix across source
// files.
const std::vector<const RecordInfo*>& AllRecords() {
  return schema::TheRegistry().all;
}

// The first entry wins when two names share a value. An empty view means the value has no name,
// and PrintValue relies on that to print the number.
std::string_view EnumInfo::NameOf(int32_t value) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].value == value) return entries[i].name;
  }
  return {};
}

// out is written only on a match, so a default placed there by the caller survives a failed
// lookup.
bool EnumInfo::ValueOf(std::string_view text, int32_t& out) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (entries[i].name == text) {
      out = entries[i].value;
      return true;
    }
  }
  return false;
}

std::string_view EnumName(const EnumInfo& info, int32_t value) {
  return info.NameOf(value);
}
bool EnumValue(const EnumInfo& info, std::string_view name, int32_t& out) {
  return info.ValueOf(name, out);
}

// HasField, GetField, SetField and UnsetField all resolve names here, so each accepts the field's
// name or its property. The first match in table order wins.
const FieldDesc* RecordInfo::Find(std::string_view text) const {
  for (uint16_t i = 0; i < field_count; ++i) {
    if (fields[i].name == text || fields[i].property == text) return &fields[i];
  }
  return nullptr;
}

// Binary search that returns a position in write_order, not an index into fields; field_count
// means there is no such id. With ids 1, 3, 7 a search for 7 first meets 3 at position 1, moves lo
// to 2 and returns 2.
uint16_t RecordInfo::PositionOf(int16_t id) const {
  // write_order is sorted by id.
  uint16_t lo = 0, hi = field_count;
  while (lo < hi) {
    // The sum is computed as int, so it cannot overflow 16 bits before it is halved.
    uint16_t mid = static_cast<uint16_t>((lo + hi) / 2);
    int16_t at = fields[write_order[mid]].id;
    if (at == id) return mid;
    if (at < id) {
      lo = static_cast<uint16_t>(mid + 1);
    } else {
      hi = mid;
    }
  }
  return field_count;
}

// Two NaNs count as equal, so a kept value that holds one still equals its copy. Nested fields and
// items compare in order.
bool KeptValue::operator==(const KeptValue& o) const {
  return type == o.type && number == o.number &&
         (real == o.real || (std::isnan(real) && std::isnan(o.real))) && text == o.text &&
         fields == o.fields && key_type == o.key_type && elem_type == o.elem_type &&
         items == o.items;
}

namespace {

// T must be the type that belongs to the slot's Kind; nothing checks it here.
template <class T>
const T& At(const void* slot) {
  return *static_cast<const T*>(slot);
}
const void* Slot(const Record& r, const FieldDesc& f) {
  return reinterpret_cast<const char*>(&r) + f.offset;
}
void* Slot(Record& r, const FieldDesc& f) {
  return reinterpret_cast<char*>(&r) + f.offset;
}
// The flags form one bool array inside the record, indexed by FieldDesc::index and not by the
// field's id.
bool* Flags(Record& r) {
  return reinterpret_cast<bool*>(reinterpret_cast<char*>(&r) + r.Info().isset_offset);
}
const KeptContent* Kept(const Record& r) {
  const RecordInfo& info = r.Info();
  // A negative offset marks a record type that has no kept content.
  if (info.kept_offset < 0) return nullptr;
  return reinterpret_cast<const KeptContent*>(reinterpret_cast<const char*>(&r) + info.kept_offset);
}
bool IsPointer(Kind k) {
  return k == Kind::Record || k == Kind::List || k == Kind::Set || k == Kind::Map;
}

bool ValueEquals(const TypeDesc& t, const void* a, const void* b);

// Elements are matched by position, in sets and maps too, so their order counts. ContainerHash
// walks them the same way.
bool ContainerEquals(const TypeDesc& t, const Object& a, const Object& b) {
  size_t n = t.ops->size(a);
  if (n != t.ops->size(b)) return false;
  for (size_t i = 0; i < n; ++i) {
    if (t.kind == Kind::Map && !ValueEquals(*t.key, t.ops->key_at(a, i), t.ops->key_at(b, i))) {
      return false;
    }
    if (!ValueEquals(*t.elem, t.ops->at(a, i), t.ops->at(b, i))) return false;
  }
  return true;
}

bool ValueEquals(const TypeDesc& t, const void* a, const void* b) {
  switch (t.kind) {
    case Kind::Bool:
      return At<bool>(a) == At<bool>(b);
    case Kind::Byte:
      return At<int8_t>(a) == At<int8_t>(b);
    case Kind::I16:
      return At<int16_t>(a) == At<int16_t>(b);
    case Kind::I32:
    case Kind::Enum:
      return At<int32_t>(a) == At<int32_t>(b);
    case Kind::I64:
      return At<int64_t>(a) == At<int64_t>(b);
    case Kind::Double: {
      double x = At<double>(a), y = At<double>(b);
      // NaN equals NaN here, so a record that holds one equals its copy; ValueHash follows the
      // same rule.
      return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Kind::String:
      return At<std::string>(a) == At<std::string>(b);
    case Kind::Binary:
      return At<Bytes>(a) == At<Bytes>(b);
    case Kind::Record:
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      const Object* x = t.slot->get(a);
      const Object* y = t.slot->get(b);
      // Null equals only null, so a null list and an empty list differ.
      if (!x || !y) return !x && !y;
      if (x == y) return true;
      if (t.kind == Kind::Record) {
        return static_cast<const Record*>(x)->Equals(*static_cast<const Record*>(y));
      }
      return ContainerEquals(t, *x, *y);
    }
  }
  return false;
}

// Multiplying before the xor makes order count: mixing 1 then 2 into 0 gives 397 ^ 2 = 399, while
// 2 then 1 gives 794 ^ 1 = 795. Overflow wraps, as the type is unsigned.
uint32_t Mix(uint32_t h, uint32_t v) {
  return h * 397u ^ v;
}

// Empty input gives the starting constant and not 0, so a set but empty string hashes differently
// from an unset field.
uint32_t HashBytes(const void* data, size_t n) {
  // FNV-1a
  uint32_t h = 2166136261u;
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}
// Folds the upper half into the lower, so the upper bits count too: 2^32 gives 1, and -1 gives 0.
uint32_t Hash64(int64_t v) {
  auto u = static_cast<uint64_t>(v);
  return static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32);
}

uint32_t ValueHash(const TypeDesc& t, const void* v);

// An empty container hashes to 0, as a null one does; equality still tells them apart.
uint32_t ContainerHash(const TypeDesc& t, const Object& c) {
  uint32_t h = 0;
  size_t n = t.ops->size(c);
  for (size_t i = 0; i < n; ++i) {
    if (t.kind == Kind::Map) h = Mix(h, ValueHash(*t.key, t.ops->key_at(c, i)));
    h = Mix(h, ValueHash(*t.elem, t.ops->at(c, i)));
  }
  return h;
}

uint32_t ValueHash(const TypeDesc& t, const void* v) {
  switch (t.kind) {
    case Kind::Bool:
      return At<bool>(v) ? 1 : 0;
    case Kind::Byte:
      return static_cast<uint32_t>(At<int8_t>(v));
    case Kind::I16:
      return static_cast<uint32_t>(At<int16_t>(v));
    case Kind::I32:
    case Kind::Enum:
      return static_cast<uint32_t>(At<int32_t>(v));
    case Kind::I64:
      return Hash64(At<int64_t>(v));
    case Kind::Double: {
      double d = At<double>(v);
      if (d == 0) return 0;  // 0.0 and -0.0 are equal
      // NaNs come in many bit patterns, but ValueEquals treats them as equal, so they must share
      // one hash.
      if (std::isnan(d)) return 0x7ff80000u;
      int64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      return Hash64(bits);
    }
    case Kind::String: {
      const auto& s = At<std::string>(v);
      return HashBytes(s.data(), s.size());
    }
    case Kind::Binary: {
      const auto& b = At<Bytes>(v);
      return HashBytes(b.data(), b.size());
    }
    case Kind::Record:
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      const Object* o = t.slot->get(v);
      if (!o) return 0;
      if (t.kind == Kind::Record) {
        return static_cast<uint32_t>(static_cast<const Record*>(o)->Hash());
      }
      return ContainerHash(t, *o);
    }
  }
  return 0;
}

// Leaves out real and the key and element types. Equal values still hash alike, and no special
// care for NaN or -0.0 is needed; kept values that differ only in those parts collide and are told
// apart by operator==.
uint32_t KeptHash(const KeptValue& v) {
  uint32_t h = Mix(v.type, Hash64(v.number));
  h = Mix(h, HashBytes(v.text.data(), v.text.size()));
  for (const auto& f : v.fields) h = Mix(Mix(h, static_cast<uint32_t>(f.id)), KeptHash(f.value));
  for (const auto& item : v.items) h = Mix(h, KeptHash(item));
  return h;
}

constexpr size_t kPrintedElements = 11;
constexpr std::string_view kMask = "***";

void PrintValue(std::string& out, const TypeDesc& t, const void* v);

void PrintContainer(std::string& out, const TypeDesc& t, const Object& c) {
  out += '[';
  size_t n = t.ops->size(c);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) out += ", ";
    // Reached only when there is a twelfth element, so a container of 11 prints in full and a
    // longer one prints 11 and then the marker.
    if (i == kPrintedElements) {
      out += "... truncated ...";
      break;
    }
    if (t.kind == Kind::Map) {
      out += '[';
      PrintValue(out, *t.key, t.ops->key_at(c, i));
      out += ", ";
      PrintValue(out, *t.elem, t.ops->at(c, i));
      out += ']';
    } else {
      PrintValue(out, *t.elem, t.ops->at(c, i));
    }
  }
  out += ']';
}

void PrintNumber(std::string& out, int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
  // of room and its error code needs no test.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void PrintValue(std::string& out, const TypeDesc& t, const void* v) {
  switch (t.kind) {
    case Kind::Bool:
      out += At<bool>(v) ? "True" : "False";
      break;
    case Kind::Byte:
      PrintNumber(out, At<int8_t>(v));
      break;
    case Kind::I16:
      PrintNumber(out, At<int16_t>(v));
      break;
    case Kind::I32:
      PrintNumber(out, At<int32_t>(v));
      break;
    case Kind::I64:
      PrintNumber(out, At<int64_t>(v));
      break;
    case Kind::Enum: {
      std::string_view name = t.enum_info->NameOf(At<int32_t>(v));
      // A value the enum does not list prints as its number, so it stays visible in the text.
      if (name.empty()) {
        PrintNumber(out, At<int32_t>(v));
      } else {
        out += name;
      }
      break;
    }
    case Kind::Double: {
      char buf[32];
      // Without a precision, to_chars writes the shortest text that reads back as the same double,
      // at most 24 characters.
      auto r = std::to_chars(buf, buf + sizeof buf, At<double>(v));
      out.append(buf, r.ptr);
      break;
    }
    case Kind::String:
      out += At<std::string>(v);
      break;
    case Kind::Binary: {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '[';
      for (uint8_t b : At<Bytes>(v)) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      out += ']';
      break;
    }
    case Kind::Record:
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      const Object* o = t.slot->get(v);
      if (!o) {
        out += "null";
      } else if (t.kind == Kind::Record) {
        // Nested records go through ToString as well, so their own secret fields are masked too.
        out += static_cast<const Record*>(o)->ToString();
      } else {
        PrintContainer(out, t, *o);
      }
      break;
    }
  }
}

}  // namespace

bool Record::IsSet(const FieldDesc& field) const {
  return reinterpret_cast<const bool*>(reinterpret_cast<const char*>(this) +
                                       Info().isset_offset)[field.index];
}

bool Record::Equals(const Record& other) const {
  if (this == &other) return true;
  const RecordInfo& info = Info();
  // Types are told apart by the address of their RecordInfo, so a type must have just one. Passing
  // this test also means that the same offsets fit both objects.
  if (&other.Info() != &info) return false;
  for (uint16_t i = 0; i < info.field_count; ++i) {
    const FieldDesc& f = info.fields[i];
    bool set = IsSet(f);
    if (set != other.IsSet(f)) return false;
    // Values left behind in unset fields play no part in the comparison.
    if (set && !ValueEquals(*f.type, Slot(*this, f), Slot(other, f))) return false;
  }
  // Both records share one RecordInfo here, so if this one has kept content, Kept(other) is not
  // null either.
  if (const KeptContent* kept = Kept(*this)) return *kept == *Kept(other);
  return true;
}

size_t Record::Hash() const {
  const RecordInfo& info = Info();
  uint32_t h = 0;
  for (uint16_t i = 0; i < info.field_count; ++i) {
    const FieldDesc& f = info.fields[i];
    // An unset field still mixes in a 0, so each later value keeps its place in the hash. A set 0
    // hashes like an unset field, and Equals separates the two.
    h = Mix(h, IsSet(f) ? ValueHash(*f.type, Slot(*this, f)) : 0);
  }
  if (const KeptContent* kept = Kept(*this)) {
    for (const auto& field : kept->fields) h = Mix(h, KeptHash(field.value));
  }
  return h;
}

std::string Record::ToString() const {
  const RecordInfo& info = Info();
  std::string out(info.name);
  out += '(';
  bool first = true;
  for (uint16_t i = 0; i < info.field_count; ++i) {
    const FieldDesc& f = info.fields[i];
    if (!IsSet(f)) continue;
    const void* v = Slot(*this, f);
    // A field that is set but null is left out here, while a null element inside a container
    // prints as "null".
    if (IsPointer(f.type->kind) && !f.type->slot->get(v)) continue;
    if (!first) out += ", ";
    first = false;
    out += f.property;
    out += ": ";
    // Tested before PrintValue, so the secret value never enters the text; the output shows only
    // that the field is set.
    if (f.secret) {
      out += kMask;
    } else {
      PrintValue(out, *f.type, v);
    }
  }
  if (const KeptContent* kept = Kept(*this); kept && !kept->fields.empty()) {
    // The kept fields have no names, so nothing tells whether they hold a credential.
    if (!first) out += ", ";
    PrintNumber(out, static_cast<int64_t>(kept->fields.size()));
    out += " kept fields";
  }
  out += ')';
  return out;
}

bool operator==(const Record& a, const Record& b) {
  return a.Equals(b);
}

// False for an unknown name as well as for a known field that is not set.
bool Record::HasField(std::string_view name) const {
  const FieldDesc* f = Info().Find(name);
  return f && IsSet(*f);
}

// Lists the fields in table order, whether they are set or not.
std::vector<std::string_view> Record::FieldNames() const {
  const RecordInfo& info = Info();
  std::vector<std::string_view> names;
  names.reserve(info.field_count);
  for (uint16_t i = 0; i < info.field_count; ++i) names.push_back(info.fields[i].name);
  return names;
}

// Does not look at the set flag: an unset field gives whatever its slot holds, so HasField has to
// be asked separately. An unknown name gives a default Value.
Value Record::GetField(std::string_view name) const {
  const FieldDesc* f = Info().Find(name);
  if (!f) return {};
  const void* v = Slot(*this, *f);
  switch (f->type->kind) {
    case Kind::Bool:
      return At<bool>(v);
    case Kind::Byte:
      return At<int8_t>(v);
    case Kind::I16:
      return At<int16_t>(v);
    case Kind::I32:
    case Kind::Enum:
      return At<int32_t>(v);
    case Kind::I64:
      return At<int64_t>(v);
    case Kind::Double:
      return At<double>(v);
    case Kind::String:
      return At<std::string>(v);
    case Kind::Binary: {
      const Bytes& b = At<Bytes>(v);
      // Binary data travels as a string of raw bytes, which SetField turns back into Bytes.
      return std::string(b.begin(), b.end());
    }
    default:
      return Value(f->type->slot->get(v));
  }
}

// Returns false for an unknown name or an object that does not fit the field, in both cases before
// the slot or its flag changes.
bool Record::SetField(std::string_view name, const Value& value) {
  const FieldDesc* f = Info().Find(name);
  if (!f) return false;
  void* v = Slot(*this, *f);
  const TypeDesc& t = *f->type;
  switch (t.kind) {
    case Kind::Bool:
      *static_cast<bool*>(v) = value.AsBool();
      break;
    // Integers are cut to the field's width here and in the I16 and I32 cases: 300 stored in a
    // Byte field becomes 44.
    case Kind::Byte:
      *static_cast<int8_t*>(v) = static_cast<int8_t>(value.AsInt());
      break;
    case Kind::I16:
      *static_cast<int16_t*>(v) = static_cast<int16_t>(value.AsInt());
      break;
    case Kind::I32:
    case Kind::Enum:
      *static_cast<int32_t*>(v) = static_cast<int32_t>(value.AsInt());
      break;
    case Kind::I64:
      *static_cast<int64_t*>(v) = value.AsInt();
      break;
    case Kind::Double:
      *static_cast<double*>(v) = value.AsDouble();
      break;
    case Kind::String:
      *static_cast<std::string*>(v) = value.AsString();
      break;
    case Kind::Binary: {
      std::string s = value.AsString();
      static_cast<Bytes*>(v)->assign(s.begin(), s.end());
      break;
    }
    case Kind::Record:
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      Ptr<Object> o = value.AsObject();
      if (o) {
        if (t.kind == Kind::Record) {
          auto* r = dynamic_cast<Record*>(o.get());
          // The cast refuses objects that are not records, and the address test refuses records of
          // another type. This must precede the store, because later reads go by the field's Kind
          // and offsets alone.
          if (!r || &r->Info() != t.record) return false;
        } else if (!t.ops->is(*o)) {
          return false;
        }
      } else if (!value.IsNull()) {
        // A value that is neither an object nor null cannot go into a pointer field; a null passes
        // and is stored.
        return false;
      }
      t.slot->put(v, o.get());
      break;
    }
  }
  // Reached only after a successful store. Storing null sets the flag too, so the field is then
  // set and null.
  Flags(*this)[f->index] = true;
  return true;
}

bool Record::UnsetField(std::string_view name) {
  const FieldDesc* f = Info().Find(name);
  if (!f) return false;
  // Only the flag is cleared. The old value stays in the slot, where GetField still returns it,
  // while Equals, Hash and ToString ignore it.
  Flags(*this)[f->index] = false;
  return true;
}

}  // namespace wire
