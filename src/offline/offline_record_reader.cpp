/*
 * Turns a parsed YAML tree into wire records by following the schema description of each type,
 * with no code for single records. Fill finds the field for each key and hands its memory to
 * FillValue, which writes a scalar directly, goes back to Fill for a nested record, or calls
 * MakeContainer, which fills elements through FillValue again. A mismatch at any depth throws, so
 * the outer record may be left partly filled. LoadNode supplies the tree and reports a missing
 * resource as an empty optional rather than an error.
 */
#include "offline/offline_record_reader.h"

#include <charconv>
#include <string>

#include "engine/runtime/resources.h"
#include "wire/schema.h"

namespace OfflineRecordReader {
namespace {

using wire::Kind;
using wire::TypeDesc;

[[noreturn]] void Fail(const DataNode& node, const std::string& what) {
  throw DataError(node.Where() + ": " + what);
}

// Raw storage for one value of a container's element, key or value type.
class Temp {
 public:
  // FillValue assigns to a value that already exists, so one has to be constructed in the buffer
  // first. The destructor ends it even when filling throws.
  explicit Temp(const TypeDesc& t) : ops_(*t.slot) { ops_.construct(buf_); }
  ~Temp() { ops_.destroy(buf_); }
  // A copy would duplicate the raw bytes and then destroy the same value twice.
  Temp(const Temp&) = delete;
  Temp& operator=(const Temp&) = delete;
  void* get() { return buf_; }

 private:
  // Every element, key or value type read through Temp has to fit into 64 bytes at an alignment of
  // 16, because it is constructed in place.
  alignas(16) unsigned char buf_[64];
  const wire::SlotOps& ops_;
};

const std::string& Scalar(const DataNode& node) {
  if (!node.IsScalar()) Fail(node, "a single value is expected");
  return node.scalar;
}

// The whole text has to be used up and fit T: for int8_t "12" passes, "300" is out of range, "12a"
// stops early and an empty text has no digits. Each failure throws.
template <class T>
T Integer(const DataNode& node) {
  const std::string& text = Scalar(node);
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    Fail(node, "\"" + text + "\" is not a whole number in range");
  return value;
}

void FillValue(const TypeDesc& t, void* slot, const DataNode& node);

Ptr<Object> MakeContainer(const TypeDesc& t, const DataNode& node) {
  if (t.kind == Kind::Map) {
    if (!node.IsMap()) Fail(node, "a map is expected");
    Ptr<Object> map = t.ops->make(node.entries.size());
    for (const DataEntry& entry : node.entries) {
      Temp key(*t.key);
      Temp value(*t.elem);
      // A map key is plain text without a node of its own. It is wrapped in one that borrows its
      // value's file and line, so that FillValue can convert it like any other scalar and an error
      // still points to the right place.
      DataNode keyNode = DataNode::MakeScalar(entry.key);
      keyNode.file = entry.value.file;
      keyNode.line = entry.value.line;
      FillValue(*t.key, key.get(), keyNode);
      FillValue(*t.elem, value.get(), entry.value);
      t.ops->put(*map, key.get(), value.get());
    }
    return map;
  }
  if (!node.IsList()) Fail(node, "a list is expected");
  Ptr<Object> list = t.ops->make(node.items.size());
  for (const DataNode& item : node.items) {
    // A list that supports append hands out the new element's slot to be written in place. The
    // other containers get a finished value, which a set needs because membership depends on the
    // content.
    if (t.kind == Kind::List && t.ops->append) {
      FillValue(*t.elem, t.ops->append(*list), item);
    } else {
      Temp value(*t.elem);
      FillValue(*t.elem, value.get(), item);
      t.ops->add(*list, value.get());
    }
  }
  return list;
}

void FillValue(const TypeDesc& t, void* slot, const DataNode& node) {
  switch (t.kind) {
    case Kind::Bool: {
      const std::string& text = Scalar(node);
      if (text != "true" && text != "false") Fail(node, "true or false is expected");
      *static_cast<bool*>(slot) = text == "true";
      return;
    }
    case Kind::Byte:
      *static_cast<int8_t*>(slot) = Integer<int8_t>(node);
      return;
    case Kind::I16:
      *static_cast<int16_t*>(slot) = Integer<int16_t>(node);
      return;
    case Kind::I32:
      *static_cast<int32_t*>(slot) = Integer<int32_t>(node);
      return;
    case Kind::I64:
      *static_cast<int64_t*>(slot) = Integer<int64_t>(node);
      return;
    case Kind::Double: {
      const std::string& text = Scalar(node);
      try {
        size_t used = 0;
        double value = std::stod(text, &used);
        // stod stops at the first character it cannot use, so "1.5s" would be read as 1.5 with
        // three of four characters used; the comparison rejects it.
        if (used != text.size()) Fail(node, "\"" + text + "\" is not a number");
        *static_cast<double*>(slot) = value;
      } catch (const std::logic_error&) {
        Fail(node, "\"" + text + "\" is not a number");
      }
      return;
    }
    case Kind::String:
      *static_cast<std::string*>(slot) = Scalar(node);
      return;
    case Kind::Binary: {
      const std::string& text = Scalar(node);
      *static_cast<wire::Bytes*>(slot) = wire::Bytes(text.begin(), text.end());
      return;
    }
    case Kind::Enum: {
      const std::string& text = Scalar(node);
      int32_t value = 0;
      // Enumeration slots are written as int32_t, so the wire enumerations need that underlying
      // width.
      if (!t.enum_info->ValueOf(text, value))
        Fail(node, "\"" + text + "\" is no " + std::string(t.enum_info->name));
      *static_cast<int32_t*>(slot) = value;
      return;
    }
    case Kind::Record: {
      Ptr<wire::Record> nested = t.record->create();
      // The nested record is filled before it is put into the slot, so a failure inside it leaves
      // the slot as it was.
      Fill(*nested, node);
      t.slot->put(slot, nested.get());
      return;
    }
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      Ptr<Object> container = MakeContainer(t, node);
      t.slot->put(slot, container.get());
      return;
    }
  }
}

}  // namespace

void Fill(wire::Record& record, const DataNode& node) {
  const wire::RecordInfo& info = record.Info();
  if (!node.IsMap()) Fail(node, "a map of " + std::string(info.name) + " fields is expected");
  // The offsets in the schema count from the address of the wire::Record part, so the base is
  // taken from that reference.
  auto* base = reinterpret_cast<char*>(&record);
  auto* flags = reinterpret_cast<bool*>(base + info.isset_offset);
  for (const DataEntry& entry : node.entries) {
    const wire::FieldDesc* field = info.Find(entry.key);
    if (!field) Fail(entry.value, std::string(info.name) + " has no field " + entry.key);
    FillValue(*field->type, base + field->offset, entry.value);
    // The flag is raised only after the value was written. Fields the YAML does not name keep
    // their earlier value and flag.
    flags[field->index] = true;
  }
}

std::optional<DataNode> LoadNode(std::string_view path) {
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return std::nullopt;
  return ParseYaml(*text, std::string(path));
}

}  // namespace OfflineRecordReader
