/*
 * Encodes records through the shared codec, one function per protocol, and drains streams into
 * memory ready for decoding.
 */
#include "wire/serialization.h"

#include <iterator>

namespace Serialization {

wire::Bytes WriteCompactThrift(const wire::Record* record) {
  return record ? wire::Encode(*record, wire::Protocol::Compact) : wire::Bytes();
}

wire::Bytes WriteBinaryThrift(const wire::Record* record) {
  return record ? wire::Encode(*record, wire::Protocol::Binary) : wire::Bytes();
}

wire::Bytes ReadAll(std::istream& in) {
  // Iterates over the raw stream buffer, so white space bytes are kept.
  wire::Bytes bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) throw wire::ProtocolError("the stream could not be read");
  return bytes;
}

}  // namespace Serialization
