// Decoding and encoding a sync response of about 200 KB: the largest message the game reads.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "wire/SyncResponse.h"
#include "wire/codec.h"
#include "wire/schema.h"

namespace {

using wire::Kind;
using wire::TypeDesc;

// Fills a value of any type through the record tables: containers get `width` elements,
// records are filled `depth` levels down.
void FillValue(const TypeDesc& t, void* slot, int depth, int width, int& seed);

void FillRecord(wire::Record& r, int depth, int width, int& seed) {
  const wire::RecordInfo& info = r.Info();
  for (uint16_t i = 0; i < info.field_count; ++i) {
    const wire::FieldDesc& f = info.fields[i];
    if (f.type->kind == Kind::Record && depth <= 0) continue;
    FillValue(*f.type, reinterpret_cast<char*>(&r) + f.offset, depth, width, seed);
    reinterpret_cast<bool*>(reinterpret_cast<char*>(&r) + info.isset_offset)[f.index] = true;
  }
}

void FillValue(const TypeDesc& t, void* slot, int depth, int width, int& seed) {
  ++seed;
  switch (t.kind) {
    case Kind::Bool:
      *static_cast<bool*>(slot) = seed & 1;
      break;
    case Kind::Byte:
      *static_cast<int8_t*>(slot) = static_cast<int8_t>(seed);
      break;
    case Kind::I16:
      *static_cast<int16_t*>(slot) = static_cast<int16_t>(seed);
      break;
    case Kind::I32:
    case Kind::Enum:
      *static_cast<int32_t*>(slot) = seed % 50;
      break;
    case Kind::I64:
      *static_cast<int64_t*>(slot) = int64_t{seed} * 1000003;
      break;
    case Kind::Double:
      *static_cast<double*>(slot) = seed * 0.5;
      break;
    case Kind::String:
      *static_cast<std::string*>(slot) = "name-" + std::to_string(seed);
      break;
    case Kind::Binary:
      *static_cast<wire::Bytes*>(slot) = wire::Bytes(8, static_cast<uint8_t>(seed));
      break;
    case Kind::Record: {
      Ptr<wire::Record> r = t.record->create();
      FillRecord(*r, depth - 1, width, seed);
      t.slot->put(slot, r.get());
      break;
    }
    case Kind::List:
    case Kind::Set:
    case Kind::Map: {
      Ptr<Object> c = t.ops->make(static_cast<size_t>(width));
      bool leaf = (t.elem->kind == Kind::Record || (t.key && t.key->kind == Kind::Record));
      int n = leaf && depth <= 1 ? 0 : width;
      for (int i = 0; i < n; ++i) {
        if (t.kind == Kind::List && t.ops->append) {
          FillValue(*t.elem, t.ops->append(*c), depth - 1, width, seed);
          continue;
        }
        alignas(16) unsigned char key[64], value[64];
        t.elem->slot->construct(value);
        FillValue(*t.elem, value, depth - 1, width, seed);
        if (t.kind == Kind::Map) {
          t.key->slot->construct(key);
          FillValue(*t.key, key, depth - 1, width, seed);
          t.ops->put(*c, key, value);
          t.key->slot->destroy(key);
        } else {
          t.ops->add(*c, value);
        }
        t.elem->slot->destroy(value);
      }
      t.slot->put(slot, c.get());
      break;
    }
  }
}

// Objects in a decoded tree: records and containers.
size_t CountValue(const TypeDesc& t, const void* slot);
size_t CountRecord(const wire::Record& r) {
  const wire::RecordInfo& info = r.Info();
  size_t n = 1;
  for (uint16_t i = 0; i < info.field_count; ++i) {
    const wire::FieldDesc& f = info.fields[i];
    if (r.IsSet(f)) n += CountValue(*f.type, reinterpret_cast<const char*>(&r) + f.offset);
  }
  return n;
}
size_t CountValue(const TypeDesc& t, const void* slot) {
  if (t.kind == Kind::Record) {
    const Object* o = t.slot->get(slot);
    return o ? CountRecord(static_cast<const wire::Record&>(*o)) : 0;
  }
  if (t.kind != Kind::List && t.kind != Kind::Set && t.kind != Kind::Map) return 0;
  const Object* o = t.slot->get(slot);
  if (!o) return 0;
  size_t n = 1;
  for (size_t i = 0; i < t.ops->size(*o); ++i) {
    n += CountValue(*t.elem, t.ops->at(*o, i));
    if (t.key) n += CountValue(*t.key, t.ops->key_at(*o, i));
  }
  return n;
}

// A sync response of about 200 KB filled `depth` levels down (containers count as levels),
// with every container as wide as it takes. Depth 4 is the shape of a real one: long lists
// of records with many plain fields. Depth 6 packs ten times as many small objects into the
// same bytes, the worst case for reading.
const wire::Bytes& SyncResponseBytes(int depth) {
  static std::map<int, wire::Bytes> made;
  wire::Bytes& bytes = made[depth];
  for (int width = 1; bytes.size() < 200'000 && width < 1000; ++width) {
    auto r = New<wire::SyncResponse>();
    int seed = 0;
    FillRecord(*r, depth, width, seed);
    bytes = wire::Encode(*r);
  }
  return bytes;
}

void BM_WireDecodeSyncResponse(benchmark::State& state) {
  const wire::Bytes& bytes = SyncResponseBytes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto r = wire::Decode<wire::SyncResponse>(bytes);
    benchmark::DoNotOptimize(r.get());
    // Freeing the records is not part of reading them.
    state.PauseTiming();
    r = nullptr;
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["objects"] =
      static_cast<double>(CountRecord(*wire::Decode<wire::SyncResponse>(bytes)));
}
BENCHMARK(BM_WireDecodeSyncResponse)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_WireEncodeSyncResponse(benchmark::State& state) {
  const wire::Bytes& bytes = SyncResponseBytes(static_cast<int>(state.range(0)));
  auto r = wire::Decode<wire::SyncResponse>(bytes);
  for (auto _ : state) {
    wire::Bytes b = wire::Encode(*r);
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WireEncodeSyncResponse)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
