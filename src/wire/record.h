// The base of every generated wire record.
//
//   auto price = New<wire::Price>();
//   price->SetAmount(5);          // Amount() is 0 while unset; HasAmount() tells
//
// Every field is optional and has a flag that only ever goes from unset to set. Nested
// records and containers are held by Ptr and may be shared between records; Clone (in
// codec.h) makes a deep copy. Records compare and hash by value, so they serve as map keys
// and set elements. Records are not synchronised: a record handed to a worker must not be
// changed until the worker is done with it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/value.h"

namespace wire {

struct RecordInfo;
struct EnumInfo;
struct FieldDesc;

// A binary field's bytes (a type of its own so that it can be hashed as a key).
class Bytes : public std::vector<uint8_t> {
 public:
  using std::vector<uint8_t>::vector;
  Bytes() = default;
  Bytes(std::vector<uint8_t> v) : std::vector<uint8_t>(std::move(v)) {}
};

// Bytes that are not a valid record: cut short, a bad type, a negative or oversized length,
// nesting deeper than the codec allows.
class ProtocolError : public std::runtime_error {
 public:
  explicit ProtocolError(const std::string& what) : std::runtime_error(what) {}
};

// Fields of a record that keeps what it reads without knowing its fields: kept as a tree
// of wire values and written back unchanged, in either protocol.
struct KeptValue {
  uint8_t type = 0;  // the wire type (Thrift's type numbers)
  int64_t number = 0;
  double real = 0;
  std::string text;
  struct Field;
  std::vector<Field> fields;     // a struct's fields
  uint8_t key_type = 0;          // a map's key type
  uint8_t elem_type = 0;         // a list's or set's element type; a map's value type
  std::vector<KeptValue> items;  // elements; for a map, key and value alternately
  bool operator==(const KeptValue&) const;
};
struct KeptValue::Field {
  int16_t id = 0;
  KeptValue value;
  bool operator==(const Field&) const = default;
};
struct KeptContent {
  std::vector<KeptValue::Field> fields;
  bool operator==(const KeptContent&) const = default;
};

class Record : public Object {
 public:
  // The description of this record's type.
  virtual const RecordInfo& Info() const = 0;

  // Same type, same flags, and equal values where both are set.
  bool Equals(const Record& other) const;
  // Consistent with Equals.
  size_t Hash() const;
  // Name(Field: value, ...) with the present fields in declaration order; credentials
  // show a mask instead of their value.
  std::string ToString() const;

  // Access by field name (declared or property name), for code that treats records
  // generically. Records and containers travel as objects, enumerations as numbers.
  bool HasField(std::string_view name) const;
  Value GetField(std::string_view name) const;
  // False when there is no such field or the value does not fit its type.
  bool SetField(std::string_view name, const Value& value);
  // Marks the field as not set (its value stays); false when there is no such field.
  bool UnsetField(std::string_view name);
  // Field names in declaration order.
  std::vector<std::string_view> FieldNames() const;

  // The flag of a field by its table entry (the codec and the generic helpers).
  bool IsSet(const FieldDesc& field) const;

 protected:
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
};

bool operator==(const Record& a, const Record& b);

// A registered record type by C++ name (wire::Price), short name (Price) or IDL name
// (module.Price); null when unknown or, for a short name, ambiguous.
const RecordInfo* FindRecord(std::string_view name);
// Every generated record type.
const std::vector<const RecordInfo*>& AllRecords();

// The name of an enumeration value, empty when the enumeration does not name it.
std::string_view EnumName(const EnumInfo& info, int32_t value);
template <class E>
std::string_view EnumName(E value) {
  return EnumName(Describe(value), static_cast<int32_t>(value));
}
// The value of a name; false when the enumeration has no such name.
bool EnumValue(const EnumInfo& info, std::string_view name, int32_t& out);
template <class E>
bool EnumFromName(std::string_view name, E& out) {
  int32_t v = 0;
  if (!EnumValue(Describe(E{}), name, v)) return false;
  out = static_cast<E>(v);
  return true;
}

}  // namespace wire

template <>
struct std::hash<wire::Bytes> {
  size_t operator()(const wire::Bytes& b) const noexcept {
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  }
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Wire records (`src/wire/`, `tools/wiregen/`).
//
// The build runs `thrift --gen xml` on every `src/wire/idl/*.thrift` and `tools/wiregen` turns the
// XML into `build/*/gen/wire/`: a header per record (`wire/Price.h`) and per enumeration,
// `wire/<file>_constants.h`, `wire/wire_fwd.h` with every record and enumeration declared, and one
// source per IDL file. Generated files are rewritten only when their text changes.
//
// - A record derives from `wire::Record` (`record.h`): `X()`, `SetX()`, `HasX()` per field; records
//   and containers are `Ptr`s and are shared, never copied (`wire::Clone` copies deeply). A getter
//   named `Type` hides `Object::Type()`; a getter that would clash with a base member (`Hash`,
//   `ToString` ...) or with the class name gets a trailing `_`.
// - Headers include only `record.h` and `wire_fwd.h`, so a record's header costs little; a caller
//   includes the headers of the records it touches.
// - Everything else works from the field tables (`schema.h`): one codec (`codec.h`) over
//   libthrift's compact and binary protocols on memory buffers, equality and hashing (records are
//   keys by value), the text form with credentials masked by field name, and access by field name
//   with `Value` (`GetField`, `SetField`). Reading checks each length and count against the bytes
//   left and stops at depth 64; bad bytes throw `wire::ProtocolError`.
// - Enumerations are `enum class : int32_t`; unnamed values survive. `ThirdPartyDetails` (and a
//   struct annotated `keep_unknown = "true"`) keeps what it reads and writes it back.
// - `serialization.h` and `thrift_extensions.h` are the byte, stream, copy and fixed-point vector
//   helpers; rules about particular records live with the game.
// - `tests/wire/compat_test.cpp` has Thrift's own Python code write every record; ours must read it
//   and write the same bytes back. `tests/wire/idl/` holds records that exercise the generator.
