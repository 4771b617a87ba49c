/*
 * Writes values with BinaryWriter and the Serialization helpers and reads them back in the same
 * order, covering records, collections, optional values and blobs. The format carries no names, so
 * each read must match the write at the same position. Broken input is tested as well: lengths
 * larger than the data must be refused. The last test covers the helpers that clear a folder and
 * copy a stream.
 */
#include "core/data/binary_container.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/temp_folder.h"
#include "wire/Vector3I.h"

namespace {

// A type with its own binary form; a negative value fails to read after taking its bytes.
struct Point {
  int32_t x = 0;
  explicit Point(int32_t v) : x(v) {}
  explicit Point(BinaryReader& r) : x(r.ReadInt32()) {
    // The four bytes are already consumed when this throws, so the reader stands at the start of
    // the next element and a list can carry on from there.
    if (x < 0) throw std::runtime_error("negative");
  }
  void GetBinaryData(BinaryWriter& w) const { w.WriteInt32(x); }
  bool operator==(const Point&) const = default;
};

}  // namespace

// ReadHashSet<Point> needs a hash for its elements. It uses the same field as operator==, so equal
// points have equal hashes.
template <>
struct std::hash<Point> {
  size_t operator()(const Point& p) const noexcept { return std::hash<int32_t>{}(p.x); }
};

TEST(BinaryContainer, RecordsCollectionsAndOptionalValuesRoundTrip) {
  auto v = New<wire::Vector3I>();
  v->SetX(1);
  // Y is left unset on purpose: after reading it must still be unset, not 0.
  v->SetZ(-3);
  std::vector<Ptr<wire::Vector3I>> list{v, v};
  std::vector<int32_t> ints{7, -8};
  std::vector<uint8_t> empty;
  std::vector<Point> points{Point(1), Point(-1), Point(3)};
  // The 250 microseconds and the Local kind are there to show that neither the fraction of a
  // second nor the kind is lost.
  const BinaryDate local{std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)) +
                             std::chrono::microseconds(250),
                         DateKind::Local};

  BinaryWriter w;
  Serialization::WriteThrift(w, v.get());
  // A null record and a record of length 0 both come back as null.
  Serialization::WriteThrift(w, nullptr);
  w.WriteInt32(0);  // a record of length 0
  Serialization::WriteThriftCollection(w, &list);
  Serialization::WriteInt32Collection(w, &ints);
  Serialization::WriteInt32Collection(w, nullptr);
  Serialization::WriteNullable(w, std::optional<int32_t>());
  Serialization::WriteNullable(w, std::optional<int64_t>(-5));
  Serialization::WriteNullable(w, std::optional<bool>(true));
  Serialization::WriteNullable(w, std::optional<BinaryDate>(local));
  Serialization::WriteBinary(w, &empty);
  // For blobs, unlike the integer collections above, none and empty stay distinct: the empty one
  // reads as an empty vector, this one as no value.
  Serialization::WriteBinary(w, nullptr);
  Serialization::WriteCollection(w, &points);
  // The same points are written twice because they are read once as a list and once as a set.
  Serialization::WriteCollection(w, &points);

  BinaryReader r(w.Bytes());
  auto back = Serialization::ReadThrift<wire::Vector3I>(r);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Equals(*v));
  EXPECT_FALSE(back->HasY());
  EXPECT_EQ(Serialization::ReadThrift<wire::Vector3I>(r), nullptr);
  EXPECT_EQ(Serialization::ReadThrift<wire::Vector3I>(r), nullptr);
  auto records = Serialization::ReadThriftList<wire::Vector3I>(r);
  ASSERT_TRUE(records);
  EXPECT_EQ(records->size(), 2u);
  EXPECT_EQ(Serialization::ReadInt32Collection(r), ints);
  EXPECT_TRUE(Serialization::ReadInt32Collection(r).empty());  // none reads as empty
  EXPECT_EQ(Serialization::ReadNullableInt32(r), std::nullopt);
  EXPECT_EQ(Serialization::ReadNullableInt64(r), -5);
  EXPECT_EQ(Serialization::ReadNullableBoolean(r), true);
  auto date = Serialization::ReadNullableDateTime(r);
  ASSERT_TRUE(date);
  EXPECT_EQ(*date, local);
  auto bytes = Serialization::ReadBinary(r);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(bytes->empty());
  EXPECT_EQ(Serialization::ReadBinary(r), std::nullopt);
  // A list skips the element that fails; a set fails whole.
  auto read = Serialization::ReadList<Point>(r);
  ASSERT_TRUE(read);
  // From 1, -1, 3 the list keeps 1 and 3.
  EXPECT_EQ(*read, (std::vector<Point>{Point(1), Point(3)}));
  // This read has to be the last: it throws at -1, which leaves the reader in the middle of the
  // set.
  EXPECT_THROW(Serialization::ReadHashSet<Point>(r), std::runtime_error);
}

TEST(BinaryContainer, LengthsAndCountsAreCheckedAgainstTheBytesLeft) {
  struct Case {
    const char* what;
    std::function<void(BinaryReader&)> read;
  };
  const Case cases[] = {
      {"record", [](BinaryReader& r) { Serialization::ReadThrift<wire::Vector3I>(r); }},
      {"records", [](BinaryReader& r) { Serialization::ReadThriftList<wire::Vector3I>(r); }},
      {"ints", [](BinaryReader& r) { Serialization::ReadInt32Collection(r); }},
      {"blob", [](BinaryReader& r) { Serialization::ReadBinary(r); }},
      {"list", [](BinaryReader& r) { Serialization::ReadList<Point>(r); }},
  };
  for (const auto& c : cases) {
    BinaryWriter w;
    // The largest int32 is positive, so it cannot be taken for a marker of an absent value. Only
    // the four bytes of the next integer follow it, so a reader must check the claim before it
    // allocates or reads.
    w.WriteInt32(0x7fffffff);  // claims far more than follows
    w.WriteInt32(1);
    BinaryReader r(w.Bytes());
    EXPECT_THROW(c.read(r), wire::ProtocolError) << c.what;
  }
  BinaryReader cut(std::vector<uint8_t>{1, 2});
  EXPECT_THROW(cut.ReadInt32(), wire::ProtocolError);
}

TEST(FolderAndStreams, ClearDirectoryKeepsSubfoldersAndCopyCounts) {
  testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "sub");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // folder is cleared.
  std::ofstream(folder / "a.txt") << "a";
  std::ofstream(folder / "sub/b.txt") << "b";
  std::ofstream(folder / "locked.txt") << "c";
  // The file is made read-only. Some platforms refuse to delete such a file until that is lifted,
  // and clearing must remove it all the same.
  std::filesystem::permissions(folder / "locked.txt", std::filesystem::perms::owner_read);
  DirectoryUtil::ClearDirectory(folder.path());
  EXPECT_FALSE(std::filesystem::exists(folder / "a.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "locked.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "sub/b.txt"));
  EXPECT_THROW(DirectoryUtil::ClearDirectory(folder / "missing"),
               std::filesystem::filesystem_error);

  std::istringstream none;
  std::ostringstream out;
  EXPECT_EQ(IOExtensions::Copy(none, out), 0);
  std::string big(10000, 'x');
  std::istringstream in(big);
  EXPECT_EQ(IOExtensions::Copy(in, out), 10000);
  // The earlier copy from an empty stream wrote nothing, so out holds exactly these 10000
  // characters.
  EXPECT_EQ(out.str(), big);
}
