/*
 * Turns records into Thrift bytes, compact or binary, and back, and makes deep copies of them, all
 * by walking the run-time descriptions of a record's fields instead of code per record type.
 * Encode and DecodeInto pick the protocol and hand over to Writer or Reader, which call themselves
 * again for nested records and containers; CopyFields follows the same descriptions without going
 * through bytes. Numbers too wide for their field go into a table shared by all threads under a
 * mutex: decoding and copying fill it, and encoding and IsInvalid look it up. Thrift's exceptions
 * leave the public functions as ProtocolError.
 */
#include "wire/codec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TCompactProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include "engine/runtime/log_sink.h"
#include "wire/schema.h"
#include "wire/validity.h"

namespace wire {
namespace {

using apache::thrift::TException;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;

// The compact protocol takes its size limits only when it is made; the reader moves them
// as it goes.
class Compact : public apache::thrift::protocol::TCompactProtocolT<TMemoryBuffer> {
 public:
  using TCompactProtocolT::TCompactProtocolT;
  void setStringSizeLimit(int32_t limit) { string_limit_ = limit; }
  void setContainerSizeLimit(int32_t limit) { container_limit_ = limit; }

  // A 16- or 32-bit value travels as a varint that may carry a wider number. The protocol's own
  // reader keeps its low bits (2^32 + 3503 becomes 3503); these read 0 and note the number that
  // does not fit instead, and the record's reader marks the record invalid.
  uint32_t readI16(int16_t& value) { return ReadNarrow(value); }
  // This hides the base's reader and does not override it, so it is found only when the call is
  // made through Compact itself, as the Reader template does.
  uint32_t readI32(int32_t& value) { return ReadNarrow(value); }
  // Hands the noted number over and forgets it, so that one number is charged to one field only.
  std::optional<int64_t> TakeUnfit() { return std::exchange(unfit_, std::nullopt); }
  // Puts back what a container noted before a record inside it was read.
  void KeepUnfit(std::optional<int64_t> unfit) {
    if (!unfit_) unfit_ = unfit;
  }

 private:
  // Reads the varint at 64 bits, which works because the compact protocol encodes a value the same
  // way at each width. For a 16-bit field, 40000 is above 32767: the value becomes 0 and 40000 is
  // noted. The bytes are consumed either way, so the next read starts in the right place.
  template <class T>
  uint32_t ReadNarrow(T& value) {
    int64_t wide = 0;
    uint32_t n = readI64(wide);
    if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) {
      // The first number that does not fit is the one kept; later ones in the same container
      // change nothing, as one is enough to mark the field.
      if (!unfit_) unfit_ = wide;
      value = 0;
    } else {
      value = static_cast<T>(wide);
    }
    return n;
  }
  // Empty unless a number has failed to fit since the last TakeUnfit.
  std::optional<int64_t> unfit_;
};
// The binary protocol turns any byte into a type code; these readers let only real ones through.
class Binary : public apache::thrift::protocol::TBinaryProtocolT<TMemoryBuffer> {
 public:
  using TBinaryProtocolT::TBinaryProtocolT;

  // A stop byte ends the record and has no id after it; reading one would eat the first two bytes
  // of whatever follows. The name stays untouched, since the binary protocol sends none.
  uint32_t readFieldBegin(std::string&, TType& type, int16_t& id) {
    uint32_t n = readType(type, true);
    if (type == apache::thrift::protocol::T_STOP) {
      id = 0;
      return n;
    }
    return n + readI16(id);
  }
  uint32_t readMapBegin(TType& key, TType& value, uint32_t& size) {
    uint32_t n = readType(key, false);
    n += readType(value, false);
    return n + readSize(size);
  }
  uint32_t readListBegin(TType& elem, uint32_t& size) {
    uint32_t n = readType(elem, false);
    return n + readSize(size);
  }
  uint32_t readSetBegin(TType& elem, uint32_t& size) { return readListBegin(elem, size); }

 private:
  // Checks the code before it is cast: 12 passes, 5 throws. Zero is accepted only in a field
  // header, where it means the end of the record; as the type of an element it leaves the switch
  // and throws like an unknown code.
  uint32_t readType(TType& type, bool stop_allowed) {
    int8_t code = 0;
    uint32_t n = readByte(code);
    switch (code) {
      case 0:
        if (!stop_allowed) break;
        [[fallthrough]];
      case 2:
      case 3:
      case 4:
      case 6:
      case 8:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
        type = static_cast<TType>(code);
        return n;
    }
    throw TProtocolException(TProtocolException::INVALID_DATA, "unknown wire type");
  }
  // The sign is tested while the count is still signed, since -1 would turn into 4294967295 in the
  // cast. A limit of 0 means that no limit is checked, so Reader::Limit never sets one below 1.
  uint32_t readSize(uint32_t& size) {
    int32_t n = 0;
    uint32_t read = readI32(n);
    if (n < 0) throw TProtocolException(TProtocolException::NEGATIVE_SIZE);
    if (container_limit_ && n > container_limit_) {
      throw TProtocolException(TProtocolException::SIZE_LIMIT);
    }
    size = static_cast<uint32_t>(n);
    return read;
  }
};

// Several kinds share a wire type: an enum travels as a 32-bit number, and text and bytes both as
// a string. The reader compares this result with the type it finds, so a change here decides which
// incoming fields are still recognised.
TType WireType(Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return apache::thrift::protocol::T_BOOL;
    case Kind::Byte:
      return apache::thrift::protocol::T_BYTE;
    case Kind::I16:
      return apache::thrift::protocol::T_I16;
    case Kind::I32:
    case Kind::Enum:
      return apache::thrift::protocol::T_I32;
    case Kind::I64:
      return apache::thrift::protocol::T_I64;
    case Kind::Double:
      return apache::thrift::protocol::T_DOUBLE;
    case Kind::String:
    case Kind::Binary:
      return apache::thrift::protocol::T_STRING;
    case Kind::Record:
      return apache::thrift::protocol::T_STRUCT;
    case Kind::List:
      return apache::thrift::protocol::T_LIST;
    case Kind::Set:
      return apache::thrift::protocol::T_SET;
    case Kind::Map:
      return apache::thrift::protocol::T_MAP;
  }
  // For a value outside the enum. It can match no incoming field, because the reader leaves its
  // loop at a stop before it compares types.
  return apache::thrift::protocol::T_STOP;
}

// Nothing checks the cast: T has to be the type that the slot's kind stands for, for example
// int32_t for both I32 and Enum.
template <class T>
T& At(void* slot) {
  return *static_cast<T*>(slot);
}
template <class T>
const T& At(const void* slot) {
  return *static_cast<const T*>(slot);
}

// The flags lie side by side in the record and are indexed by FieldDesc::index, which is neither
// the field's id nor its place in write order.
bool* Flags(Record& r, const RecordInfo& info) {
  return reinterpret_cast<bool*>(reinterpret_cast<char*>(&r) + info.isset_offset);
}
void* Slot(Record& r, const FieldDesc& f) {
  return reinterpret_cast<char*>(&r) + f.offset;
}
const void* Slot(const Record& r, const FieldDesc& f) {
  return reinterpret_cast<const char*>(&r) + f.offset;
}
// A negative offset marks a record type with no room for fields it does not know. Null then tells
// the reader to skip such fields.
KeptContent* Kept(Record& r, const RecordInfo& info) {
  if (info.kept_offset < 0) return nullptr;
  return reinterpret_cast<KeptContent*>(reinterpret_cast<char*>(&r) + info.kept_offset);
}
const KeptContent* Kept(const Record& r, const RecordInfo& info) {
  if (info.kept_offset < 0) return nullptr;
  return reinterpret_cast<const KeptContent*>(reinterpret_cast<const char*>(&r) + info.kept_offset);
}

// The invalid records and their fields that did not fit. Records are rarely invalid, so the mark
// lives beside them rather than in each one; an entry holds a weak reference, so that a record
// that is gone (and another made at its address) is never taken for it.
struct UnfitField {
  int16_t id = 0;
  // The type from the field's header, written back unchanged in front of the wide number.
  TType type = apache::thrift::protocol::T_STOP;
  int64_t number = 0;
  bool scalar = true;  // false: inside a container, which is dropped and cannot be written back
};
struct UnfitEntry {
  Ref<Record> record;
  // Holds one item per field id at most; NoteUnfit removes the older one first.
  std::vector<UnfitField> fields;
};
// Guards unfit_records. It is not recursive, so no function that locks it may be called while it
// is held.
std::mutex unfit_mutex;
std::unordered_map<const Record*, UnfitEntry> unfit_records;
// Set by the first note and not cleared again. Until then, look-ups return without taking the
// lock, which keeps ordinary encoding and decoding off the mutex.
std::atomic<bool> any_unfit{false};

// Under the lock: the live entry of the record, or null.
UnfitEntry* FindUnfitLocked(const Record& r) {
  auto it = unfit_records.find(&r);
  if (it == unfit_records.end()) return nullptr;
  // The address matches but the weak reference does not lead back to this record: the entry
  // belonged to one that is gone, and it must not make the new record invalid.
  if (it->second.record.get() != &r) {
    unfit_records.erase(it);
    return nullptr;
  }
  return &it->second;
}

// Returns a copy, so callers walk it without the lock. CopyFields depends on this, as it calls
// NoteUnfit, which locks the same mutex, from inside such a loop.
std::vector<UnfitField> UnfitOf(const Record& r) {
  if (!any_unfit.load(std::memory_order_acquire)) return {};
  std::lock_guard lock(unfit_mutex);
  UnfitEntry* entry = FindUnfitLocked(r);
  return entry ? entry->fields : std::vector<UnfitField>{};
}

void NoteUnfit(Record& r, const UnfitField& field) {
  std::lock_guard lock(unfit_mutex);
  // From 64 entries on, each note first sweeps out the entries of records that are gone. Entries
  // of live records stay, so the table can still grow past 64.
  if (unfit_records.size() >= 64)
    std::erase_if(unfit_records, [](const auto& e) { return e.second.record.get() != e.first; });
  UnfitEntry* entry = FindUnfitLocked(r);
  if (!entry) {
    entry = &unfit_records[&r];
    entry->record = Ref<Record>(&r);
  }
  // A field that comes twice with numbers that do not fit keeps the later one.
  std::erase_if(entry->fields, [&](const UnfitField& f) { return f.id == field.id; });
  entry->fields.push_back(field);
  // Raised once the entry is in place, with release order to pair with the acquire loads in
  // UnfitOf and NoteFits.
  any_unfit.store(true, std::memory_order_release);
}

// A field read again that fits now: the record is no longer invalid for it.
void NoteFits(const Record& r, int16_t id) {
  if (!any_unfit.load(std::memory_order_acquire)) return;
  std::lock_guard lock(unfit_mutex);
  UnfitEntry* entry = FindUnfitLocked(r);
  if (!entry) return;
  std::erase_if(entry->fields, [&](const UnfitField& f) { return f.id == id; });
  // The last bad field is gone, so the entry and its weak reference go too. The pointer held in
  // entry dangles from here on.
  if (entry->fields.empty()) unfit_records.erase(&r);
}

// A value of any element type in raw storage, for set elements and map entries.
class Temp {
 public:
  // The type's own slot operations construct and destroy the value, so the code that uses it needs
  // only the description and not the C++ type. The value has to fit the 64 bytes of buf_.
  explicit Temp(const TypeDesc& t) : ops_(*t.slot) { ops_.construct(buf_); }
  ~Temp() { ops_.destroy(buf_); }
  void* get() { return buf_; }

 private:
  static_assert(sizeof(std::string) <= 64 && sizeof(Bytes) <= 64);
  alignas(16) unsigned char buf_[64];
  const SlotOps& ops_;
};

// Made for one decode and then dropped. The nesting depth and the scratch string are shared by the
// whole recursion from ReadRecord through ReadValue to the container readers and back.
template <class P>
class Reader {
 public:
  // The buffer must be the one the protocol reads from, because Limit asks it how many bytes are
  // left.
  Reader(P& p, TMemoryBuffer& buffer) : p_(p), buffer_(buffer) {}

  // Reads into a record that may already hold values: a field missing from the bytes keeps its
  // value and flag, and unknown fields are added to those already kept. When a read throws, the
  // fields read before it stay in the record.
  void ReadRecord(Record& r, const RecordInfo& info) {
    Enter();
    // A number of the container around this record that did not fit is the container's, not
    // this record's first field's.
    std::optional<int64_t> outer;
    // Only Compact has TakeUnfit; for the binary protocol, whose numbers have a fixed width, this
    // compiles to nothing.
    if constexpr (requires { p_.TakeUnfit(); }) outer = p_.TakeUnfit();
    std::string name;
    p_.readStructBegin(name);
    bool* flags = Flags(r, info);
    KeptContent* kept = Kept(r, info);
    // Fields usually come in the order they are written: try the next one first.
    uint16_t next = 0;
    for (;;) {
      TType type;
      int16_t id;
      p_.readFieldBegin(name, type, id);
      if (type == apache::thrift::protocol::T_STOP) break;
      // The position in id order: usually the next one.
      uint16_t pos = next;
      // With ids 1, 2 and 5, reading 1 leaves next at 1, and id 2 matches there without a search.
      // If 5 comes instead, PositionOf finds position 2 and next becomes 3, past the end, so a
      // further field is searched for as well.
      if (pos >= info.field_count || info.fields[info.write_order[pos]].id != id) {
        pos = info.PositionOf(id);
      }
      const FieldDesc* f = pos < info.field_count ? &info.fields[info.write_order[pos]] : nullptr;
      // A known id with another wire type is handled like an unknown field, so a string is never
      // read into a number's slot. The slot and its flag keep what they had.
      if (f && WireType(f->type->kind) == type) {
        void* slot = Slot(r, *f);
        ReadValue(*f->type, slot);
        // Asked right after the value is read, before any other read can note a number, so the
        // number is charged to this field.
        if (MarkUnfit(r, info, f->name, id, type)) {
          // The field is not set: a container read with a 0 in place of the number goes too.
          flags[f->index] = false;
          if (f->type->slot->put && IsPointerKind(f->type->kind)) f->type->slot->put(slot, nullptr);
        } else {
          flags[f->index] = true;
          NoteFits(r, id);
        }
        next = static_cast<uint16_t>(pos + 1);
      } else if (kept) {
        KeptValue::Field& field = kept->fields.emplace_back();
        field.id = id;
        ReadKept(type, field.value);
        // The kept copy holds 0 in place of the number. If it stayed, the writer would send that 0
        // under the same id as the number it puts back.
        if (MarkUnfit(r, info, "field " + std::to_string(id), id, type)) kept->fields.pop_back();
      } else {
        Skip(type);
        // What is skipped is not read: a number of it too wide for 32 bits harms nothing.
        if constexpr (requires { p_.TakeUnfit(); }) p_.TakeUnfit();
      }
      p_.readFieldEnd();
    }
    p_.readStructEnd();
    // Put back only after the last field has been checked. Take a map with 32-bit keys and record
    // values: a key that does not fit is set aside while its record is read, then returned here so
    // that the map's own field is marked.
    if constexpr (requires { p_.TakeUnfit(); }) p_.KeepUnfit(outer);
    Leave();
  }

 private:
  // The kinds whose slot holds a pointer that may be null. Writer::IsPointer and Written list the
  // same four, so a new pointer kind belongs in all three.
  static bool IsPointerKind(Kind k) {
    return k == Kind::Record || k == Kind::List || k == Kind::Set || k == Kind::Map;
  }
  // A number that does not fit its field makes the record invalid, and only that record: another
  // number in its place would be a price or an amount the server never sent. True when the field
  // just read held one.
  bool MarkUnfit(Record& r, const RecordInfo& info, std::string_view field, int16_t id,
                 TType type) {
    if constexpr (requires { p_.TakeUnfit(); }) {
      if (auto unfit = p_.TakeUnfit()) {
        // Only 16- and 32-bit reads note a number, so any other type here is a container or a kept
        // structure with the number somewhere inside. That has no single number to write back.
        const bool scalar =
            type == apache::thrift::protocol::T_I16 || type == apache::thrift::protocol::T_I32;
        NoteUnfit(r, UnfitField{id, type, *unfit, scalar});
        LogSink::Write(LogLevel::Warning, std::string(info.name) + "." + std::string(field) + ": " +
                                              std::to_string(*unfit) +
                                              " does not fit the field; the record is invalid");
        return true;
      }
    }
    return false;
  }
  // Each record and container counts as one level. The bound keeps deeply nested input from using
  // up the stack, since each level is a recursive call.
  void Enter() {
    if (++depth_ > kMaxDepth) throw TProtocolException(TProtocolException::DEPTH_LIMIT);
  }
  void Leave() { --depth_; }

  // Lengths and counts may not exceed the bytes left: every element takes at least one.
  void Limit() {
    // With 10 bytes left, a list that claims a million elements is refused before make is asked
    // for room for them. At the end of the buffer the limit is 1 and not 0, because 0 would switch
    // the check off; the next read then fails for lack of bytes.
    int32_t left = static_cast<int32_t>(std::min<uint32_t>(buffer_.available_read(), INT32_MAX));
    p_.setStringSizeLimit(std::max(left, 1));
    p_.setContainerSizeLimit(std::max(left, 1));
  }

  void ReadValue(const TypeDesc& t, void* slot) {
    switch (t.kind) {
      case Kind::Bool: {
        bool v = false;
        p_.readBool(v);
        At<bool>(slot) = v;
        break;
      }
      case Kind::Byte:
        p_.readByte(At<int8_t>(slot));
        break;
      case Kind::I16:
        p_.readI16(At<int16_t>(slot));
        break;
      case Kind::I32:
      case Kind::Enum:
        // An enum is stored as the number that came, whether or not an enumerator has that value.
        p_.readI32(At<int32_t>(slot));
        break;
      case Kind::I64:
        p_.readI64(At<int64_t>(slot));
        break;
      case Kind::Double:
        p_.readDouble(At<double>(slot));
        break;
      case Kind::String:
        Limit();
        p_.readString(At<std::string>(slot));
        break;
      case Kind::Binary: {
        Limit();
        // The protocol fills only a std::string, so the bytes pass through scratch_, which keeps
        // its memory between fields.
        p_.readBinary(scratch_);
        At<Bytes>(slot).assign(scratch_.begin(), scratch_.end());
        break;
      }
      case Kind::Record: {
        // A new record goes into the slot before it is filled. A field that comes twice is
        // therefore replaced by the second record, not merged with the first.
        Ptr<Record> nested = t.record->create();
        t.slot->put(slot, nested.get());
        ReadRecord(*nested, *t.record);
        break;
      }
      case Kind::List:
        ReadList(t, slot);
        break;
      case Kind::Set:
        ReadSet(t, slot);
        break;
      case Kind::Map:
        ReadMap(t, slot);
        break;
    }
  }

  // Limit has to come before the header is read, because the header read is what checks the count
  // that make then receives.
  void ReadList(const TypeDesc& t, void* slot) {
    Limit();
    TType elem;
    uint32_t count = 0;
    p_.readListBegin(elem, count);
    Enter();
    Ptr<Object> list = t.ops->make(count);
    t.slot->put(slot, list.get());
    for (uint32_t i = 0; i < count; ++i) {
      // Where the list offers append, the element is read straight into its place; otherwise it is
      // read into a temporary and added.
      if (t.ops->append) {
        ReadValue(*t.elem, t.ops->append(*list));
      } else {
        Temp value(*t.elem);
        ReadValue(*t.elem, value.get());
        t.ops->add(*list, value.get());
      }
    }
    Leave();
    p_.readListEnd();
  }

  // The element is read completely before add sees it, so the set never receives a half-read
  // value.
  void ReadSet(const TypeDesc& t, void* slot) {
    Limit();
    TType elem;
    uint32_t count = 0;
    p_.readSetBegin(elem, count);
    Enter();
    Ptr<Object> set = t.ops->make(count);
    t.slot->put(slot, set.get());
    for (uint32_t i = 0; i < count; ++i) {
      Temp value(*t.elem);
      ReadValue(*t.elem, value.get());
      t.ops->add(*set, value.get());
    }
    Leave();
    p_.readSetEnd();
  }

  // Key and value alternate on the wire, and the pair is put in once both are read. Both
  // temporaries are made anew for each entry, so nothing carries over from the one before.
  void ReadMap(const TypeDesc& t, void* slot) {
    Limit();
    TType key_type, value_type;
    uint32_t count = 0;
    p_.readMapBegin(key_type, value_type, count);
    Enter();
    Ptr<Object> map = t.ops->make(count);
    t.slot->put(slot, map.get());
    for (uint32_t i = 0; i < count; ++i) {
      Temp key(*t.key);
      Temp value(*t.elem);
      ReadValue(*t.key, key.get());
      ReadValue(*t.elem, value.get());
      t.ops->put(*map, key.get(), value.get());
    }
    Leave();
    p_.readMapEnd();
  }

  // Reads a value by its wire type alone and drops it, since the protocol gives no length to jump
  // over. Nested values still pass Limit and Enter, so content nobody wants is bounded like any
  // other.
  void Skip(TType type) {
    using namespace apache::thrift::protocol;
    switch (type) {
      case T_BOOL: {
        bool v;
        p_.readBool(v);
        return;
      }
      case T_BYTE: {
        int8_t v;
        p_.readByte(v);
        return;
      }
      case T_I16: {
        int16_t v;
        p_.readI16(v);
        return;
      }
      case T_I32: {
        int32_t v;
        p_.readI32(v);
        return;
      }
      case T_I64: {
        int64_t v;
        p_.readI64(v);
        return;
      }
      case T_DOUBLE: {
        double v;
        p_.readDouble(v);
        return;
      }
      case T_STRING:
        Limit();
        p_.readBinary(scratch_);
        return;
      case T_STRUCT: {
        Enter();
        std::string name;
        p_.readStructBegin(name);
        for (;;) {
          TType t;
          int16_t id;
          p_.readFieldBegin(name, t, id);
          if (t == T_STOP) break;
          Skip(t);
          p_.readFieldEnd();
        }
        p_.readStructEnd();
        Leave();
        return;
      }
      case T_MAP: {
        Limit();
        TType k, v;
        uint32_t n;
        p_.readMapBegin(k, v, n);
        Enter();
        // In the compact form an empty map carries no types; the loop does not run then, so k and
        // v go unused.
        for (uint32_t i = 0; i < n; ++i) {
          Skip(k);
          Skip(v);
        }
        Leave();
        p_.readMapEnd();
        return;
      }
      case T_SET:
      case T_LIST: {
        Limit();
        TType e;
        uint32_t n;
        if (type == T_SET) {
          p_.readSetBegin(e, n);
        } else {
          p_.readListBegin(e, n);
        }
        Enter();
        for (uint32_t i = 0; i < n; ++i) Skip(e);
        Leave();
        if (type == T_SET) {
          p_.readSetEnd();
        } else {
          p_.readListEnd();
        }
        return;
      }
      default:
        // The length of such a value is unknown, so the start of the next field cannot be found
        // and reading has to end.
        throw TProtocolException(TProtocolException::INVALID_DATA, "unknown wire type");
    }
  }

  // Takes the same path as Skip but stores what it reads: whole numbers and booleans in number,
  // doubles in real, strings in text, structures in fields and containers in items. The wire type
  // is stored with each value because WriteKept chooses its branch by it.
  void ReadKept(TType type, KeptValue& out) {
    using namespace apache::thrift::protocol;
    out.type = static_cast<uint8_t>(type);
    switch (type) {
      case T_BOOL: {
        bool v;
        p_.readBool(v);
        out.number = v;
        return;
      }
      case T_BYTE: {
        int8_t v;
        p_.readByte(v);
        out.number = v;
        return;
      }
      case T_I16: {
        int16_t v;
        p_.readI16(v);
        out.number = v;
        return;
      }
      case T_I32: {
        int32_t v;
        p_.readI32(v);
        out.number = v;
        return;
      }
      case T_I64:
        p_.readI64(out.number);
        return;
      case T_DOUBLE:
        p_.readDouble(out.real);
        return;
      case T_STRING:
        Limit();
        // The wire does not tell text from bytes, so both are kept as raw bytes.
        p_.readBinary(out.text);
        return;
      case T_STRUCT: {
        Enter();
        std::string name;
        p_.readStructBegin(name);
        for (;;) {
          TType t;
          int16_t id;
          p_.readFieldBegin(name, t, id);
          if (t == T_STOP) break;
          KeptValue::Field& f = out.fields.emplace_back();
          f.id = id;
          ReadKept(t, f.value);
          p_.readFieldEnd();
        }
        p_.readStructEnd();
        Leave();
        return;
      }
      case T_MAP: {
        Limit();
        TType k, v;
        uint32_t n;
        p_.readMapBegin(k, v, n);
        out.key_type = static_cast<uint8_t>(k);
        out.elem_type = static_cast<uint8_t>(v);
        Enter();
        for (uint32_t i = 0; i < n; ++i) {
          // Keys and values lie in one flat list: {1: a, 2: b} becomes 1, a, 2, b. WriteKept
          // relies on this when it halves the number of items to get the number of entries.
          ReadKept(k, out.items.emplace_back());
          ReadKept(v, out.items.emplace_back());
        }
        Leave();
        p_.readMapEnd();
        return;
      }
      case T_SET:
      case T_LIST: {
        Limit();
        TType e;
        uint32_t n;
        if (type == T_SET) {
          p_.readSetBegin(e, n);
        } else {
          p_.readListBegin(e, n);
        }
        out.elem_type = static_cast<uint8_t>(e);
        Enter();
        for (uint32_t i = 0; i < n; ++i) ReadKept(e, out.items.emplace_back());
        Leave();
        if (type == T_SET) {
          p_.readSetEnd();
        } else {
          p_.readListEnd();
        }
        return;
      }
      default:
        throw TProtocolException(TProtocolException::INVALID_DATA, "unknown wire type");
    }
  }

  P& p_;
  TMemoryBuffer& buffer_;
  // Levels open now. A throw leaves it raised, which does not matter because the Reader ends with
  // that decode.
  int depth_ = 0;
  // Holds a value only until the next bytes field or skipped string is read.
  std::string scratch_;
};

// The counterpart of Reader. It only reads the record, which must not change during the walk,
// because container sizes are written ahead of their elements.
template <class P>
class Writer {
 public:
  explicit Writer(P& p) : p_(p) {}

  // Writes the known fields in write order, then the numbers that did not fit, then the kept
  // unknown fields, then the stop. Ids may go down between these groups; the reader finds fields
  // by id, so that costs it a search and nothing more.
  void WriteRecord(const Record& r, const RecordInfo& info) {
    p_.writeStructBegin(info.name.data());
    const bool* flags =
        reinterpret_cast<const bool*>(reinterpret_cast<const char*>(&r) + info.isset_offset);
    for (uint16_t i = 0; i < info.field_count; ++i) {
      const FieldDesc& f = info.fields[info.write_order[i]];
      if (!flags[f.index]) continue;
      const void* slot = Slot(r, f);
      // A pointer field that is set but null is left out as if unset. Written applies the same
      // rule for copies, and the two have to agree for a copy to encode like its source.
      if (IsPointer(f.type->kind) && !f.type->slot->get(slot)) continue;
      p_.writeFieldBegin(f.name.data(), WireType(f.type->kind), f.id);
      WriteValue(*f.type, slot);
      p_.writeFieldEnd();
    }
    // A number that did not fit goes back as it came; the binary protocol has no room for it.
    if constexpr (std::is_same_v<P, Compact>) {
      for (const UnfitField& u : UnfitOf(r)) {
        const uint16_t pos = info.PositionOf(u.id);
        // Two cases are passed over: a number from inside a container, and a field that has been
        // set since. In the second case the new value has already been written, and writing the
        // old number too would send the id twice.
        if (!u.scalar ||
            (pos < info.field_count && flags[info.fields[info.write_order[pos]].index]))
          continue;
        p_.writeFieldBegin("", u.type, u.id);
        // The header says 16 or 32 bits, yet the number goes out at 64. The compact protocol
        // writes the same varint for either width, so 2^32 + 3503 is sent whole.
        p_.writeI64(u.number);
        p_.writeFieldEnd();
      }
    }
    if (const KeptContent* kept = Kept(r, info)) {
      for (const KeptValue::Field& f : kept->fields) {
        p_.writeFieldBegin("", static_cast<TType>(f.value.type), f.id);
        WriteKept(f.value);
        p_.writeFieldEnd();
      }
    }
    p_.writeFieldStop();
    p_.writeStructEnd();
  }

 private:
  static bool IsPointer(Kind k) {
    return k == Kind::Record || k == Kind::List || k == Kind::Set || k == Kind::Map;
  }

  void WriteValue(const TypeDesc& t, const void* slot) {
    switch (t.kind) {
      case Kind::Bool:
        p_.writeBool(At<bool>(slot));
        break;
      case Kind::Byte:
        p_.writeByte(At<int8_t>(slot));
        break;
      case Kind::I16:
        p_.writeI16(At<int16_t>(slot));
        break;
      case Kind::I32:
      case Kind::Enum:
        p_.writeI32(At<int32_t>(slot));
        break;
      case Kind::I64:
        p_.writeI64(At<int64_t>(slot));
        break;
      case Kind::Double:
        p_.writeDouble(At<double>(slot));
        break;
      case Kind::String:
        p_.writeString(At<std::string>(slot));
        break;
      case Kind::Binary: {
        const Bytes& b = At<Bytes>(slot);
        scratch_.assign(b.begin(), b.end());
        p_.writeBinary(scratch_);
        break;
      }
      case Kind::Record: {
        // Null gets this far only for an element of a container, since WriteRecord leaves out null
        // fields.
        const Object* o = t.slot->get(slot);
        // An absent element of a container: an empty record keeps the count right.
        if (!o) {
          p_.writeStructBegin("");
          p_.writeFieldStop();
          p_.writeStructEnd();
          break;
        }
        WriteRecord(static_cast<const Record&>(*o), *t.record);
        break;
      }
      case Kind::List:
      case Kind::Set: {
        const Object* o = t.slot->get(slot);
        // A null container inside another one is written as an empty one. With n at 0 the loop
        // does not run, so the null is not dereferenced.
        size_t n = o ? t.ops->size(*o) : 0;
        TType elem = WireType(t.elem->kind);
        if (t.kind == Kind::List) {
          p_.writeListBegin(elem, static_cast<uint32_t>(n));
        } else {
          p_.writeSetBegin(elem, static_cast<uint32_t>(n));
        }
        for (size_t i = 0; i < n; ++i) WriteValue(*t.elem, t.ops->at(*o, i));
        if (t.kind == Kind::List) {
          p_.writeListEnd();
        } else {
          p_.writeSetEnd();
        }
        break;
      }
      case Kind::Map: {
        const Object* o = t.slot->get(slot);
        size_t n = o ? t.ops->size(*o) : 0;
        p_.writeMapBegin(WireType(t.key->kind), WireType(t.elem->kind), static_cast<uint32_t>(n));
        for (size_t i = 0; i < n; ++i) {
          WriteValue(*t.key, t.ops->key_at(*o, i));
          WriteValue(*t.elem, t.ops->at(*o, i));
        }
        p_.writeMapEnd();
        break;
      }
    }
  }

  // Undoes ReadKept branch by branch. The casts back to narrow types lose nothing, because the
  // numbers were read at those widths.
  void WriteKept(const KeptValue& v) {
    using namespace apache::thrift::protocol;
    switch (v.type) {
      case T_BOOL:
        p_.writeBool(v.number != 0);
        break;
      case T_BYTE:
        p_.writeByte(static_cast<int8_t>(v.number));
        break;
      case T_I16:
        p_.writeI16(static_cast<int16_t>(v.number));
        break;
      case T_I32:
        p_.writeI32(static_cast<int32_t>(v.number));
        break;
      case T_I64:
        p_.writeI64(v.number);
        break;
      case T_DOUBLE:
        p_.writeDouble(v.real);
        break;
      case T_STRING:
        p_.writeBinary(v.text);
        break;
      case T_STRUCT:
        p_.writeStructBegin("");
        for (const KeptValue::Field& f : v.fields) {
          p_.writeFieldBegin("", static_cast<TType>(f.value.type), f.id);
          WriteKept(f.value);
          p_.writeFieldEnd();
        }
        p_.writeFieldStop();
        p_.writeStructEnd();
        break;
      case T_MAP:
        p_.writeMapBegin(static_cast<TType>(v.key_type), static_cast<TType>(v.elem_type),
                         static_cast<uint32_t>(v.items.size() / 2));
        for (const KeptValue& item : v.items) WriteKept(item);
        p_.writeMapEnd();
        break;
      case T_SET:
        p_.writeSetBegin(static_cast<TType>(v.elem_type), static_cast<uint32_t>(v.items.size()));
        for (const KeptValue& item : v.items) WriteKept(item);
        p_.writeSetEnd();
        break;
      case T_LIST:
        p_.writeListBegin(static_cast<TType>(v.elem_type), static_cast<uint32_t>(v.items.size()));
        for (const KeptValue& item : v.items) WriteKept(item);
        p_.writeListEnd();
        break;
    }
  }

  P& p_;
  std::string scratch_;
};

// Each thread writes into one buffer that keeps its memory between records, so a large
// record does not regrow it every time; one that grew past this is let go afterwards.
constexpr uint32_t kKeptBufferSize = 1 << 20;

// Each thread has one buffer per protocol. The result is copied out of it before the next record
// overwrites it, and resetBuffer also discards what a failed write left behind.
template <class P>
Bytes EncodeWith(const Record& record) {
  thread_local std::shared_ptr<TMemoryBuffer> buffer;
  if (!buffer) buffer = std::make_shared<TMemoryBuffer>(1024);
  buffer->resetBuffer();
  // Its destructor runs on return and on a throw alike. It is declared before the protocol and so
  // destroyed after it, when the protocol's share of the buffer is already gone. After a record of
  // 3 MiB the buffer is freed; after one of 200 KiB it stays.
  struct Release {
    std::shared_ptr<TMemoryBuffer>& buffer;
    ~Release() {
      if (buffer->available_read() > kKeptBufferSize) buffer.reset();
    }
  } release{buffer};
  P protocol(buffer);
  Writer<P>(protocol).WriteRecord(record, record.Info());
  uint8_t* data = nullptr;
  uint32_t size = 0;
  buffer->getBuffer(&data, &size);
  return Bytes(data, data + size);
}

template <class P>
void DecodeWith(Record& into, std::span<const uint8_t> bytes) {
  // The buffer only looks at the caller's bytes, without copying or owning them, so they must stay
  // alive for the whole call. The const_cast is there because the constructor takes a plain
  // pointer; nothing is written through it.
  auto buffer =
      std::make_shared<TMemoryBuffer>(const_cast<uint8_t*>(bytes.data()),
                                      static_cast<uint32_t>(bytes.size()), TMemoryBuffer::OBSERVE);
  P protocol(buffer);
  Reader<P>(protocol, *buffer).ReadRecord(into, into.Info());
}

// Declared ahead because CopyContainer and CopyValue call each other.
void CopyValue(const TypeDesc& t, const void* from, void* to);

// Copies each element deeply, so the two containers share no nested record or container. The three
// branches fill the copy the way ReadList, ReadSet and ReadMap do.
Ptr<Object> CopyContainer(const TypeDesc& t, const Object& source) {
  size_t n = t.ops->size(source);
  Ptr<Object> copy = t.ops->make(n);
  for (size_t i = 0; i < n; ++i) {
    if (t.kind == Kind::List && t.ops->append) {
      CopyValue(*t.elem, t.ops->at(source, i), t.ops->append(*copy));
    } else if (t.kind != Kind::Map) {
      Temp value(*t.elem);
      CopyValue(*t.elem, t.ops->at(source, i), value.get());
      t.ops->add(*copy, value.get());
    } else {
      Temp key(*t.key);
      Temp value(*t.elem);
      CopyValue(*t.key, t.ops->key_at(source, i), key.get());
      CopyValue(*t.elem, t.ops->at(source, i), value.get());
      t.ops->put(*copy, key.get(), value.get());
    }
  }
  return copy;
}

// Gives the value that encoding and decoding would give, without the bytes. That is why null
// elements come out as empty records or containers and not as null.
void CopyValue(const TypeDesc& t, const void* from, void* to) {
  switch (t.kind) {
    case Kind::Bool:
      At<bool>(to) = At<bool>(from);
      break;
    case Kind::Byte:
      At<int8_t>(to) = At<int8_t>(from);
      break;
    case Kind::I16:
      At<int16_t>(to) = At<int16_t>(from);
      break;
    case Kind::I32:
    case Kind::Enum:
      At<int32_t>(to) = At<int32_t>(from);
      break;
    case Kind::I64:
      At<int64_t>(to) = At<int64_t>(from);
      break;
    case Kind::Double:
      At<double>(to) = At<double>(from);
      break;
    case Kind::String:
      At<std::string>(to) = At<std::string>(from);
      break;
    case Kind::Binary:
      At<Bytes>(to) = At<Bytes>(from);
      break;
    case Kind::Record: {
      const Object* o = t.slot->get(from);
      // A container's absent element would be written as an empty record.
      Ptr<Record> copy = o ? CloneRecord(static_cast<const Record&>(*o)) : t.record->create();
      t.slot->put(to, copy.get());
      break;
    }
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      const Object* o = t.slot->get(from);
      // As in the writer, a null container becomes an empty one.
      Ptr<Object> copy = o ? CopyContainer(t, *o) : t.ops->make(0);
      t.slot->put(to, copy.get());
      break;
    }
  }
}

// Tells whether the writer would send the field. A number that is set to 0 counts; a set pointer
// that is null does not.
bool Written(const Record& r, const FieldDesc& f) {
  if (!r.IsSet(f)) return false;
  switch (f.type->kind) {
    case Kind::Record:
    case Kind::List:
    case Kind::Set:
    case Kind::Map:
      return f.type->slot->get(Slot(r, f)) != nullptr;
    default:
      return true;
  }
}

// Protocol errors and running out of bytes both derive from TException, so callers have one type
// to catch. Exceptions of other types pass through unchanged. Being noreturn, it lets Encode end
// without a return after its handler.
[[noreturn]] void Rethrow(const TException& e) {
  throw ProtocolError(e.what());
}

}  // namespace

Bytes Encode(const Record& record, Protocol protocol) {
  try {
    return protocol == Protocol::Compact ? EncodeWith<Compact>(record) : EncodeWith<Binary>(record);
  } catch (const TException& e) {
    Rethrow(e);
  }
}

// Merges the bytes into a record that may already hold values. After a ProtocolError the record
// may be partly overwritten.
void DecodeInto(Record& into, std::span<const uint8_t> bytes, Protocol protocol) {
  try {
    if (protocol == Protocol::Compact) {
      DecodeWith<Compact>(into, bytes);
    } else {
      DecodeWith<Binary>(into, bytes);
    }
  } catch (const TException& e) {
    Rethrow(e);
  }
}

// No bytes give null and not an empty record. The two cannot be confused, because even a record
// with no fields set takes a stop byte.
Ptr<Record> Decode(const RecordInfo& type, std::span<const uint8_t> bytes, Protocol protocol) {
  if (bytes.empty()) return nullptr;
  Ptr<Record> record = type.create();
  DecodeInto(*record, bytes, protocol);
  return record;
}

// The type comes from the record itself, so a caller holding only a Record reference still gets a
// copy of the full type. Fields the source would not send keep what create gave them.
Ptr<Record> CloneRecord(const Record& record) {
  const RecordInfo& info = record.Info();
  Ptr<Record> copy = info.create();
  CopyFields(record, *copy);
  return copy;
}

void CopyFields(const Record& source, Record& destination) {
  const RecordInfo& info = source.Info();
  // Descriptions are compared by address. The field offsets of one type would point at the wrong
  // memory in a record of another.
  if (&destination.Info() != &info) {
    throw std::invalid_argument("CopyFields: records of different types");
  }
  bool* flags = Flags(destination, info);
  for (uint16_t i = 0; i < info.field_count; ++i) {
    const FieldDesc& f = info.fields[i];
    // A field the source would not send leaves the destination's own value and flag alone, so this
    // merges and does not clear first.
    if (!Written(source, f)) continue;
    CopyValue(*f.type, Slot(source, f), Slot(destination, f));
    flags[f.index] = true;
  }
  if (const KeptContent* kept = Kept(source, info)) {
    KeptContent* target = Kept(destination, info);
    // Added after what the destination already kept. The target is not null here, because both
    // records have the same description and so the same offset.
    target->fields.insert(target->fields.end(), kept->fields.begin(), kept->fields.end());
  }
  // The marks live outside the records, so copying fields does not bring them along; without this
  // step a copy of an invalid record would pass as valid. Nested records get theirs through their
  // own CopyFields call.
  for (const UnfitField& u : UnfitOf(source)) NoteUnfit(destination, u);
}

// Answers for this record alone: an invalid record nested inside does not make the outer one
// invalid. Setting the field in memory does not lift the mark; reading it again with a number that
// fits does.
bool IsInvalid(const Record& record) {
  return !UnfitOf(record).empty();
}

}  // namespace wire
