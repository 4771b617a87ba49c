// Any bytes, read as any record in either protocol: reading either fails with ProtocolError or
// gives a record that writes, reads back equal, copies, hashes and prints without fault.
//
// Input: two bytes (little-endian) choose the record among all of them sorted by name, the
// third byte's low bit the protocol, the rest is the record.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "wire/codec.h"
#include "wire/schema.h"

namespace {

const std::vector<const wire::RecordInfo*>& Records() {
  static const std::vector<const wire::RecordInfo*> sorted = [] {
    std::vector<const wire::RecordInfo*> all = wire::AllRecords();
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->cpp_name < b->cpp_name; });
    return all;
  }();
  return sorted;
}

void Check(bool ok, const char* what, const wire::RecordInfo& info) {
  if (ok) return;
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(info.cpp_name.size()),
               info.cpp_name.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& records = Records();
  if (size < 3 || records.empty()) return 0;
  const wire::RecordInfo& info = *records[(data[0] | data[1] << 8) % records.size()];
  wire::Protocol protocol = data[2] & 1 ? wire::Protocol::Binary : wire::Protocol::Compact;
  std::span<const uint8_t> bytes(data + 3, size - 3);
  Ptr<wire::Record> record = info.create();
  try {
    wire::DecodeInto(*record, bytes, protocol);
  } catch (const wire::ProtocolError&) {
    return 0;
  }
  wire::Bytes written = wire::Encode(*record, protocol);
  Ptr<wire::Record> back = wire::Decode(info, written, protocol);
  Check(back && back->Equals(*record), "read back differs", info);
  Check(back->Hash() == record->Hash(), "equal records hash differently", info);
  Check(wire::Encode(*back, protocol) == written, "written twice differently", info);
  Check(wire::CloneRecord(*record)->Equals(*record), "copy differs", info);
  (void)record->ToString();
  return 0;
}
