// Compatibility with an independent peer: Thrift's own Python library, on code from Thrift's
// own generator, writes a filled instance of every record; ours reads each one and must
// write the same bytes back, in both protocols.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "wire/codec.h"
#include "wire/schema.h"

namespace wire {
namespace {

// Takes two hex digits per byte, so "0aff" becomes 0x0A, 0xFF. An empty string gives no bytes, a
// last unpaired digit is dropped by the loop bound, and std::stoi throws if a pair does not start
// with a hex digit.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The inverse of FromHex, in lower case with the high four bits first, so that a mismatch prints
// in the same form as the sample file.
std::string Hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

// One line of the Python writer's output: the record's name and the same instance in each
// protocol.
struct Sample {
  std::string name;
  Bytes compact;
  Bytes binary;
};

// Runs the Python writer and parses the file it leaves, one record per line with tabs between the
// three columns. An empty result stands for a failed run, which the test turns into a fatal
// failure before it compares anything.
std::vector<Sample> WriteWithPython() {
  std::string out = std::string(STREVO_BINARY_DIR) + "/wire/python_records.txt";
  std::string command = std::string(STREVO_PYTHON) + " " + STREVO_SOURCE_DIR +
                        "/tests/wire/fill_records.py " + STREVO_WIRE_PY_DIRS + " " + out;
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out);
  std::vector<Sample> samples;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Sample s;
    std::string compact, binary;
    std::getline(fields, s.name, '\t');
    std::getline(fields, compact, '\t');
    std::getline(fields, binary, '\t');
    s.compact = FromHex(compact);
    s.binary = FromHex(binary);
    samples.push_back(std::move(s));
  }
  return samples;
}

TEST(WireCompatibility, EveryRecordReadsAndWritesBackWhatThriftWrote) {
  std::vector<Sample> samples = WriteWithPython();
  ASSERT_FALSE(samples.empty()) << "the Python writer failed";
  // Every generated record has a sample, and every sample a record.
  EXPECT_EQ(samples.size(), AllRecords().size());
  // Counts each differing encoding, though only the first five are printed in full; the check
  // after the loop reports the total.
  size_t mismatches = 0;
  for (const Sample& s : samples) {
    const RecordInfo* info = FindRecord(s.name);
    if (!info) {
      ADD_FAILURE() << s.name << " has no generated record";
      continue;
    }
    for (Protocol p : {Protocol::Compact, Protocol::Binary}) {
      const Bytes& bytes = p == Protocol::Compact ? s.compact : s.binary;
      // A new record for each protocol, because DecodeInto leaves fields that the input lacks as
      // they were, and values from the compact pass could hide a field lost in the binary one.
      Ptr<Record> record = info->create();
      try {
        DecodeInto(*record, bytes, p);
      } catch (const ProtocolError& e) {
        ADD_FAILURE() << s.name << ": " << e.what();
        continue;
      }
      Bytes written = Encode(*record, p);
      if (written != bytes && ++mismatches <= 5) {
        ADD_FAILURE() << s.name << " is written back differently in the "
                      << (p == Protocol::Compact ? "compact" : "binary") << " protocol\n"
                      << Hex(bytes) << "\n"
                      << Hex(written);
      }
    }
    auto compact = Decode(*info, s.compact, Protocol::Compact);
    auto binary = Decode(*info, s.binary, Protocol::Binary);
    // Decode can give null, as it does for empty input, so both are checked before use. The two
    // encodings describe one instance and must agree in content and hash.
    if (compact && binary) {
      EXPECT_TRUE(compact->Equals(*binary)) << s.name;
      EXPECT_EQ(compact->Hash(), binary->Hash()) << s.name;
      EXPECT_TRUE(CloneRecord(*compact)->Equals(*compact)) << s.name;
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
}  // namespace wire
